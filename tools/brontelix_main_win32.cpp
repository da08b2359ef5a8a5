// brontelix: the command-line host of Brontelix.dll, for scripts and scheduled tasks.
// `brontelix send` runs the file-driven batch, `check` reads its files as the batch will and says
// what is wrong with them, `encode` prints the registers the batch would build, `ping` whether
// every scale answers.
#include <windows.h>

#include <string>
#include <vector>

#include "core/fixed_names.h"
#include "encoding/register_layouts.h"
#include "files/items_file_win32.h"
#include "tools/check_win32.h"
#include "tools/command_line.h"
#include "tools/console_win32.h"
#include "tools/data_send_binding_win32.h"
#include "tools/file_bytes_win32.h"
#include "tools/folder_lock_win32.h"
#include "tools/help_text.h"
#include "tools/import_sheet.h"
#include "tools/import_win32.h"
#include "tools/ledger_commands_win32.h"
#include "tools/ledger_send_win32.h"
#include "tools/ping_win32.h"
#include "tools/register_fields.h"
#include "tools/send_outcome.h"
#include "tools/send_report_win32.h"
#include "tools/send_setup_win32.h"

namespace {

const char* LayoutName(RegisterLayout layout) { return layout == RegisterLayout::L2 ? "L2" : "AG"; }

bool EnterFolder(const std::wstring& dir) {
  if (dir.empty() || SetCurrentDirectoryW(dir.c_str())) return true;
  WriteErrorLine(L"cannot open the folder " + dir);
  return false;
}

int Check(const Command& command) {
  if (!EnterFolder(command.dir)) return kExitNothingSent;
  const FolderCheck check = CheckFolder();
  WriteProblems(STD_OUTPUT_HANDLE, check.problems);
  WriteUtf8Line(STD_OUTPUT_HANDLE, std::to_string(check.items) + " items for " +
                                       std::to_string(check.scales) + " scales in the " +
                                       LayoutName(check.layout) + " layout; " +
                                       ProblemCounts(check.problems));
  return check.problems.Errors() > 0 ? kExitNothingSent : kExitOk;
}

int Encode(const Command& command) {
  if (!EnterFolder(command.dir)) return kExitNothingSent;
  RegisterLayout layout = LayoutForCodePage(GetACP());
  if (command.layout == LayoutChoice::AG) layout = RegisterLayout::AG;
  if (command.layout == LayoutChoice::L2) layout = RegisterLayout::L2;
  _Item* items = nullptr;
  WideChar* texts = nullptr;
  const int count = ItemsFileRead(&items, &texts);
  for (int k = 0; k < count; ++k) {
    const _Register reg = MakeRegister(layout, items[k]);
    if (command.fields)
      WriteUtf8Line(STD_OUTPUT_HANDLE, RegisterFields(reg));
    else
      WriteBytes(STD_OUTPUT_HANDLE, RegisterText(reg) + "\r\n");
  }
  ItemsRelease(items, texts);
  if (count > 0) return kExitOk;
  WriteErrorLine(BX_L(BX_ITEMS_FILE) L" yields no items; 'brontelix check' says why");
  return kExitNothingSent;
}

// Whether the results file is a file that opens for writing, as DataSend opens it.
bool ResultsFileWritable() {
  HANDLE file = CreateFileW(kResultsFilePath, GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

// A report with no scales, so that a report of an earlier run never reads as this one's.
void ReportNothingSent(const std::wstring& report) {
  if (!report.empty()) WriteReportFile(report, {});
}

int Send(const Command& command) {
  // The tool's folder is found before the current folder changes, and the DLL is bound by it; a
  // relative report file is where the caller stands, not in the data folder.
  const std::wstring toolFolder = ToolFolder();
  const std::wstring report = command.report.empty() ? L"" : FullPath(command.report);
  if (!EnterFolder(command.dir)) return kExitNothingSent;
  // Held to the end of the run: check, send and the results read back are this run's alone.
  FolderLock lock;
  const FolderLock::Outcome locked = lock.Take(L"", !command.noWait, [] {
    WriteErrorLine(L"another run holds this folder (brontelix.lock): waiting for it to end");
  });
  if (locked == FolderLock::kBusy) {
    WriteErrorLine(L"nothing sent: another run holds this folder (brontelix.lock), and --no-wait"
                   L" was given");
    ReportNothingSent(report);
    return kExitNothingSent;
  }
  if (locked == FolderLock::kUnavailable)
    WriteErrorLine(L"cannot create brontelix.lock in this folder: sending without the folder lock,"
                   L" so another run on it at the same time is not kept out");
  ScalesFileReading reading;
  const FolderCheck check = CheckFolder(&reading);
  WriteProblems(STD_ERROR_HANDLE, check.problems);
  if (check.problems.Errors() > 0 && !command.force) {
    WriteErrorLine(L"nothing sent: the files have errors (brontelix send --force sends anyway)");
    ReportNothingSent(report);
    return kExitNothingSent;
  }
  DataSendBinding binding;
  std::wstring error;
  if (!BindDataSend(toolFolder, &binding, &error)) {
    WriteErrorLine(error);
    ReportNothingSent(report);
    return kExitNothingSent;
  }
  LedgerSend ledger;
  if (!ledger.Begin(command.changes, &reading, &error)) {
    WriteErrorLine(error);
    UnbindDataSend(&binding);
    ReportNothingSent(report);
    return kExitNothingSent;
  }
  SendSetup setup = ReadSendSetup(&reading);
  setup.itemsChecked = check.items;
  std::vector<ScaleReportRow> rows;
  // Copied before the library goes.
  const std::string result = command.changes ? ledger.SendChanges(binding, &rows) : binding.dataSend();
  if (!command.changes) rows = ReadReportRows(binding);
  UnbindDataSend(&binding);

  WriteBytes(STD_OUTPUT_HANDLE, result + "\r\n");
  PrintReport(rows, result, command.quiet);
  const std::wstring explanation = SendExplanation(result, setup);
  if (!explanation.empty()) WriteErrorLine(explanation);
  int exitCode = SendExitCode(result, setup);
  const bool sent = exitCode != kExitNothingSent;
  if (!report.empty() && !WriteReportFile(report, rows) && sent) exitCode = kExitResultsUnread;
  if (!ledger.Finish(result, rows, sent) && sent) exitCode = kExitResultsUnread;
  if (ResultsFileHolds(FileBytes(kResultsFilePath), result)) return exitCode;
  if (ResultsFileWritable()) {
    // DataSend could write it, so another program wrote it after this run.
    WriteErrorLine(BX_L(BX_RESULTS_FILE) L" no longer holds this run's result text: another program"
                   L" wrote it after this run");
    return exitCode;
  }
  WriteErrorLine(BX_L(BX_RESULTS_FILE) L" does not hold the result text (the folder is not writable,"
                 L" or a folder has that name): a host reading it sees an older result");
  return sent ? kExitResultsUnread : exitCode;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<std::wstring> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const Command command = ParseCommandLine(args);
  switch (command.kind) {
    case CommandKind::Help:
      WriteText(STD_OUTPUT_HANDLE, kHelpText);
      return kExitOk;
    case CommandKind::Send:
      return Send(command);
    case CommandKind::Check:
      return Check(command);
    case CommandKind::Encode:
      return Encode(command);
    case CommandKind::Import: {
      // The new file is written only when it can be; then the folder is checked as by check.
      const int imported = ImportSheetFile(command);
      if (imported != kExitOk) return imported;
      if (Check(command) != kExitOk) return kExitImportedWithErrors;
      return kExitOk;
    }
    case CommandKind::Ping:
      return PingScales(command.dir, command.report);
    case CommandKind::Holds:
      return LedgerHolds(command);
    case CommandKind::History:
      return LedgerHistory(command);
    case CommandKind::Mistake:
      break;
  }
  WriteErrorLine(command.mistake);
  WriteText(STD_ERROR_HANDLE, std::string(kUsageText) + "Run 'brontelix --help' for the files it reads.\n");
  return kExitNothingSent;
}
