// What `brontelix send` tells about each scale after the batch: one line per scale for people,
// the same as CSV for programs (--report), and whether the result text named every failed scale.
#pragma once

#include <string>
#include <vector>

// One scale of the batch as the library reported it (the _ScaleOutcome fields), with the address
// from the configuration, as UTF-8.
struct ScaleReportRow {
  std::string address;  // empty when the scale has no IpAddress
  int outcome = 0;      // BRONTELIX_OUTCOME_*
  int accepted = 0;
  int total = 0;
  int passedOver = 0;
  int milliseconds = 0;
};

// "sent", "connection failed", "sending failed", "no link library", "not started".
std::string OutcomeName(int outcome);

// The line for people, without line end: address, outcome, accepted / total, passed over, seconds.
std::string ScaleReportLine(const ScaleReportRow& row);

// The whole CSV file: a header line and one row per scale in `rows`' order, each ending in CR LF;
// `scale` counts from 1 as the configuration's sections do.
std::string ScaleReportCsv(const std::vector<ScaleReportRow>& rows);

// The scales whose failure puts their address into the result text, and how many of them it
// names. The library drops whole addresses once the text is full, so named < failed means the
// text was cut. Without a link library the text names nobody, and both are 0.
struct ResultTextCoverage {
  int failed = 0;
  int named = 0;
};
ResultTextCoverage CoverageOfResultText(const std::string& resultText,
                                        const std::vector<ScaleReportRow>& rows);

// The pieces of both reports, for the other reports of the tool: seconds with three decimals and
// a full stop, a text padded to `width`, a CSV field quoted only when it must be.
std::string ReportSeconds(int milliseconds);
std::string ReportPadded(const std::string& text, std::size_t width);
std::string ReportCsvField(const std::string& text);
