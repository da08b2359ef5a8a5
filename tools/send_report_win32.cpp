/*
 * Joins the outcomes of the last batch with the configured addresses into rows, which are then
 * printed or written as CSV. The join goes by position, so both lists must follow the same scale
 * order. Printing and writing take finished rows and do not go back to the library or the
 * configuration.
 */
#include "tools/send_report_win32.h"

#include <windows.h>
#include <string>
#include "core/result_text.h"
#include "files/scale_config_win32.h"
#include "tools/console_win32.h"
#include "tools/utf8_text.h"

std::vector<ScaleReportRow> ReadReportRows(const DataSendBinding& binding) {
  const std::vector<_ScaleOutcome> outcomes = ReadScaleOutcomes(binding);
  std::vector<ScaleReportRow> rows;
  if (outcomes.empty()) return rows;
  ScaleConfig config = ReadScaleConfig();
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    const _ScaleOutcome& o = outcomes[i];
    ScaleReportRow row;
    // If the configuration now lists fewer scales, the surplus rows keep an empty address instead
    // of reading past its end.
    if (static_cast<int>(i) < config.scaleCount) row.address = Utf8(config.scales[i].IpAddress);
    row.outcome = o.outcome;
    row.accepted = o.accepted;
    row.total = o.total;
    row.passedOver = o.passedOver;
    row.milliseconds = o.milliseconds;
    rows.push_back(row);
  }
  // Released only here, after Utf8 has copied each address into its row.
  ReleaseScaleConfig(&config);
  return rows;
}

void PrintReport(const std::vector<ScaleReportRow>& rows, const std::string& resultText, bool quiet) {
  if (!quiet) {
    std::string lines;
    for (const ScaleReportRow& row : rows) lines += ScaleReportLine(row) + "\r\n";
    WriteBytes(STD_OUTPUT_HANDLE, lines);
  }
  // Quiet silences the rows only: with 5 failed scales and 3 named, the error line still goes out.
  const ResultTextCoverage coverage = CoverageOfResultText(resultText, rows);
  if (coverage.named == coverage.failed) return;
  WriteErrorLine(L"the result text names " + std::to_wstring(coverage.named) + L" of the " +
                 std::to_wstring(coverage.failed) + L" failed scales: it holds " + std::to_wstring(kResultTextSize - 1) + L" characters at most" +
                 (quiet ? L" (without --quiet, or with --report, every scale is listed)" : L""));
}

bool WriteReportFile(const std::wstring& path, const std::vector<ScaleReportRow>& rows) {
  return WriteReportText(path, ScaleReportCsv(rows));
}

bool WriteReportText(const std::wstring& path, const std::string& csv) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  const bool ok = file != INVALID_HANDLE_VALUE &&
                  WriteFile(file, csv.data(), static_cast<DWORD>(csv.size()), &written, nullptr) &&
                  written == csv.size();
  // Taken before CloseHandle, which may overwrite the thread's last error.
  const DWORD error = GetLastError();
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  if (!ok) WriteErrorLine(L"cannot write the report " + path + L" (error " + std::to_wstring(error) + L")");
  return ok;
}

std::wstring FullPath(const std::wstring& path) {
  // Without a buffer the call returns the size including the terminator, with one the length
  // without it: for r.csv in C:\a, n is 11 and got is 10. A got of n or more means the path grew
  // between the calls, and the path comes back as given.
  const DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (n == 0) return path;
  std::wstring full(n, L'\0');
  const DWORD got = GetFullPathNameW(path.c_str(), n, &full[0], nullptr);
  if (got == 0 || got >= n) return path;
  full.resize(got);
  return full;
}
