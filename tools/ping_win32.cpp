#include "tools/ping_win32.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "core/entry_point_win32.h"
#include "core/fixed_names.h"
#include "files/scale_config_win32.h"
#include "tools/check_win32.h"
#include "tools/config_check.h"
#include "tools/console_win32.h"
#include "tools/data_send_binding_win32.h"
#include "tools/ping_report.h"
#include "tools/send_outcome.h"
#include "tools/send_report_win32.h"
#include "tools/utf8_text.h"
#include "wirox/wirox.h"

namespace {

// The two calls of wirox.dll a ping makes, bound by the full path of the tool's folder: the
// library `send` uses, never one in the data folder.
struct PingLink {
  HMODULE module = nullptr;
  WiroxConnectFn connect = nullptr;
  WiroxCloseFn close = nullptr;
};

bool BindLink(const std::wstring& folder, PingLink* link) {
  const std::wstring path = folder + kLinkLibraryFile;
  link->module = folder.empty() ? nullptr : LoadLibraryW(path.c_str());
  if (!link->module) {
    WriteErrorLine(L"cannot load " + path + L" (error " + std::to_wstring(GetLastError()) + L")");
    return false;
  }
  link->connect = EntryPoint<WiroxConnectFn>(link->module, "ClientConnectEx2");
  link->close = EntryPoint<WiroxCloseFn>(link->module, "ClientCloseEx2");
  if (link->connect && link->close) return true;
  WriteErrorLine(path + L" has no ClientConnectEx2 or ClientCloseEx2");
  FreeLibrary(link->module);
  return false;
}

// One scale: connect with the timeout the batch uses, close at once.
void PingOne(const PingLink& link, const _Scale& scale, PingRow* row) {
  char ip[20] = {};
  const std::string address = row->address.substr(0, sizeof ip - 1);
  address.copy(ip, address.size());
  const auto start = std::chrono::steady_clock::now();
  const int connection = link.connect(ip, scale.RxPort, scale.LogsPath, 3);
  row->milliseconds = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now() - start).count());
  row->outcome = PingOutcomeOf(connection);
  if (connection > 0) link.close(connection, scale.LogsPath);
}

// Every scale at once, a few dozen threads at a time: a store's unreachable scales would
// otherwise cost three seconds each, one after the other.
void PingAll(const PingLink& link, const ScaleConfig& config, const std::vector<bool>& tried,
             std::vector<PingRow>* rows) {
  std::atomic<int> next{0};
  auto work = [&] {
    for (int i; (i = next++) < config.scaleCount;)
      if (tried[i]) PingOne(link, config.scales[i], &(*rows)[i]);
  };
  std::vector<std::thread> threads;
  const int count = std::min(config.scaleCount, 32);
  for (int t = 0; t < count; ++t) threads.emplace_back(work);
  for (std::thread& t : threads) t.join();
}

}  // namespace

int PingScales(const std::wstring& dir, const std::wstring& reportPath) {
  // As for send: the tool's folder before the current folder changes, the report where the
  // caller stands.
  const std::wstring toolFolder = ToolFolder();
  const std::wstring report = reportPath.empty() ? L"" : FullPath(reportPath);
  if (!dir.empty() && !SetCurrentDirectoryW(dir.c_str())) {
    WriteErrorLine(L"cannot open the folder " + dir);
    return kExitNothingSent;
  }
  // Only the configuration's part: a ping does not read the items.
  Problems problems;
  int checkedScales = 0;
  CheckScalesFile(&problems, &checkedScales, nullptr);
  WriteProblems(STD_ERROR_HANDLE, problems);

  ScaleConfig config = ReadScaleConfig();
  std::vector<PingRow> rows(static_cast<std::size_t>(config.scaleCount));
  std::vector<bool> tried(rows.size());
  for (int i = 0; i < config.scaleCount; ++i) {
    rows[i].address = Utf8(config.scales[i].IpAddress);
    rows[i].port = config.scales[i].RxPort;
    tried[i] = !AddressRejected(problems, i + 1);
  }
  PingLink link;
  if (rows.empty() || !BindLink(toolFolder, &link)) {
    if (rows.empty()) WriteErrorLine(L"no scales configured: nothing to ping");
    ReleaseScaleConfig(&config);
    if (!report.empty()) WriteReportText(report, PingCsv({}));
    return kExitNothingSent;
  }
  PingAll(link, config, tried, &rows);
  ReleaseScaleConfig(&config);
  FreeLibrary(link.module);

  std::string lines;
  for (const PingRow& row : rows) lines += PingLine(row) + "\r\n";
  WriteBytes(STD_OUTPUT_HANDLE, lines);
  int exitCode = PingExitCode(rows);
  if (!report.empty() && !WriteReportText(report, PingCsv(rows))) exitCode = kExitResultsUnread;
  return exitCode;
}
