/*
 * Words the batch's result for each scale as an aligned line or a CSV row, and measures how many
 * failed scales the result text names. Both forms share the helpers for seconds and outcome names;
 * the last three functions hand the formatting helpers to other reports. CoverageOfResultText
 * works apart from these, matching the text's pieces against the rows' addresses.
 */
#include "tools/scale_report.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

// The outcome codes of the public header, kept here as numbers so this file stays portable.
enum { kNotStarted = 0, kSent = 1, kConnectFailed = 2, kSendFailed = 3, kNoLink = 4 };

// Seconds with three decimals and a full stop whatever the locale.
std::string Seconds(int milliseconds) {
  // A negative remainder would print its own minus sign after the point. 1234 gives "1.234", 50
  // gives "0.050".
  if (milliseconds < 0) milliseconds = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%d.%03d", milliseconds / 1000, milliseconds % 1000);
  return text;
}

std::string Padded(const std::string& text, std::size_t width) {
  // Longer text is kept whole, pushing the later columns right. The width counts bytes, not
  // characters.
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// A CSV field, quoted only when it must be.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    // A quote inside the field is doubled: a"b becomes "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

std::string OutcomeName(int outcome) {
  switch (outcome) {
    case kNotStarted: return "not started";
    case kSent: return "sent";
    case kConnectFailed: return "connection failed";
    case kSendFailed: return "sending failed";
    case kNoLink: return "no link library";
  }
  // An unknown code keeps its number, so it stays visible in the report.
  return "outcome " + std::to_string(outcome);
}

std::string ScaleReportLine(const ScaleReportRow& row) {
  const std::string address = row.address.empty() ? "(no address)" : row.address;
  return Padded(address, 15) + "  " + Padded(OutcomeName(row.outcome), 17) + "  " +
         Padded(std::to_string(row.accepted) + " / " + std::to_string(row.total), 13) +
         "  passed over " + Padded(std::to_string(row.passedOver), 5) + "  " +
         Seconds(row.milliseconds) + " s";
}

std::string ScaleReportCsv(const std::vector<ScaleReportRow>& rows) {
  std::string csv = "scale,address,outcome,accepted,total,passed over,seconds\r\n";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ScaleReportRow& r = rows[i];
    csv += std::to_string(i + 1) + "," + CsvField(r.address) + "," + OutcomeName(r.outcome) + "," +
           std::to_string(r.accepted) + "," + std::to_string(r.total) + "," +
           std::to_string(r.passedOver) + "," + Seconds(r.milliseconds) + "\r\n";
  }
  return csv;
}

ResultTextCoverage CoverageOfResultText(const std::string& resultText,
                                        const std::vector<ScaleReportRow>& rows) {
  ResultTextCoverage coverage;
  if (resultText.compare(0, 12, "No wirox.dll") == 0) return coverage;
  // A multiset, because several scales may have the same address and each mention may count for
  // one of them only.
  std::multiset<std::string> named;
  std::size_t start = 0;
  while (start <= resultText.size()) {
    // After the last piece find gives npos, min turns it into the size, and start then passes the
    // size and ends the loop.
    const std::size_t end = std::min(resultText.find(';', start), resultText.size());
    if (end > start) named.insert(resultText.substr(start, end - start));
    start = end + 1;
  }
  for (const ScaleReportRow& r : rows) {
    // A scale that was not started counts as failed too.
    if (r.outcome == kSent || r.outcome == kNoLink || r.address.empty()) continue;
    ++coverage.failed;
    auto found = named.find(r.address);
    if (found == named.end()) continue;
    ++coverage.named;
    // Erasing by iterator uses up one mention. With "A;A" and three failed rows of address A,
    // failed is 3 and named is 2.
    named.erase(found);
  }
  return coverage;
}

std::string ReportSeconds(int milliseconds) { return Seconds(milliseconds); }
std::string ReportPadded(const std::string& text, std::size_t width) { return Padded(text, width); }
std::string ReportCsvField(const std::string& text) { return CsvField(text); }
