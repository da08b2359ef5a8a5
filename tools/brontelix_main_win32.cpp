// brontelix: the command-line host of Brontelix.dll, for scripts and scheduled tasks.
// `brontelix send [--dir DIR]` runs the file-driven batch in DIR; `brontelix --help` explains it.
#include <windows.h>

#include <string>
#include <vector>

#include "tools/command_line.h"
#include "tools/console_win32.h"
#include "tools/data_send_binding_win32.h"
#include "tools/help_text.h"
#include "tools/send_outcome.h"
#include "tools/send_report_win32.h"
#include "tools/send_setup_win32.h"

namespace {

int Send(const Command& command) {
  // The tool's folder is found before the current folder changes, and the DLL is bound by it; a
  // relative report file is where the caller stands, not in the data folder.
  const std::wstring toolFolder = ToolFolder();
  const std::wstring report = command.report.empty() ? L"" : FullPath(command.report);
  const std::wstring& dir = command.dir;
  if (!dir.empty() && !SetCurrentDirectoryW(dir.c_str())) {
    WriteErrorLine(L"cannot open the folder " + dir);
    return kExitNothingSent;
  }
  DataSendBinding binding;
  std::wstring error;
  if (!BindDataSend(toolFolder, &binding, &error)) {
    WriteErrorLine(error);
    return kExitNothingSent;
  }
  const SendSetup setup = ReadSendSetup();
  const std::wstring warning = AddressWarning(setup);
  if (!warning.empty()) WriteErrorLine(warning);

  const std::string result = binding.dataSend();  // copied before the library goes
  const std::vector<ScaleReportRow> rows = ReadReportRows(binding);
  UnbindDataSend(&binding);

  WriteBytes(STD_OUTPUT_HANDLE, result + "\r\n");
  PrintReport(rows, result, command.quiet);
  const std::wstring explanation = SendExplanation(result, setup);
  if (!explanation.empty()) WriteErrorLine(explanation);
  const int exitCode = SendExitCode(result, setup);
  if (!report.empty() && !WriteReportFile(report, rows) && exitCode != kExitNothingSent)
    return kExitReportUnwritten;
  return exitCode;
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
    case CommandKind::Mistake:
      break;
  }
  WriteErrorLine(command.mistake);
  WriteText(STD_ERROR_HANDLE, std::string(kUsageText) + "Run 'brontelix --help' for the files it reads.\n");
  return kExitNothingSent;
}
