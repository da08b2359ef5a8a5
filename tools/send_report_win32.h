// The per-scale report of `brontelix send`: the outcomes the library kept of its last batch, with
// the addresses of the scale configuration in the current folder, printed and written as CSV.
#pragma once

#include <string>
#include "tools/data_send_binding_win32.h"
#include "tools/scale_report.h"

// The last batch's outcomes while `binding` is still bound, each with the address of its
// section of ".\brontelixScales.ini" (read as DataSend reads it, so the positions agree).
std::vector<ScaleReportRow> ReadReportRows(const DataSendBinding& binding);

// One line per scale on the standard output, unless `quiet`; on the standard error output, when
// the result text left failed scales out, how many it names.
void PrintReport(const std::vector<ScaleReportRow>& rows, const std::string& resultText, bool quiet);

// Replaces `path` with the CSV report (UTF-8, CR LF). False, with the reason on the standard
// error output, when it cannot be written.
bool WriteReportFile(const std::wstring& path, const std::vector<ScaleReportRow>& rows);

// The same for a report already made: `csv` as it is.
bool WriteReportText(const std::wstring& path, const std::string& csv);

// `path` made absolute against the current folder, so that a folder change does not move it.
std::wstring FullPath(const std::wstring& path);
