/*
 * Answers two questions from the ledger of a data folder: what the scales hold and which runs were
 * made. Both commands open the ledger read-only, let it fill a list, and print that list as lines.
 * Answers go to standard output and messages to the error output, so the output can be piped on.
 */
#include "tools/ledger_commands_win32.h"

#include <windows.h>
#include "tools/console_win32.h"
#include "tools/ledger_print.h"
#include "tools/ledger_store.h"
#include "tools/send_outcome.h"
#include "tools/send_setup_win32.h"
#include "tools/utf8_text.h"

namespace {

// Enters the data folder and opens its ledger for reading; says why not on the error output.
bool OpenLedger(const Command& command, Ledger* ledger) {
  // Must come first: the ledger's path below is relative, and the change of folder lasts for the
  // rest of the process.
  if (!command.dir.empty() && !SetCurrentDirectoryW(command.dir.c_str())) {
    WriteErrorLine(L"cannot open the folder " + command.dir);
    return false;
  }
  // Tested ahead of Open so that a folder without a ledger gets advice instead of a database
  // error.
  if (!IsPlainFile(L".\\brontelixLedger.db")) {
    WriteErrorLine(L"there is no brontelixLedger.db in this folder ('brontelix send --changes' starts it)");
    return false;
  }
  std::string error;
  if (ledger->Open(kLedgerFileName, Ledger::kReadOnly, &error)) return true;
  WriteUtf8Line(STD_ERROR_HANDLE, "brontelix: " + error);
  return false;
}

void WriteLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) WriteUtf8Line(STD_OUTPUT_HANDLE, line);
}

}  // namespace

int LedgerHolds(const Command& command) {
  Ledger ledger;
  if (!OpenLedger(command, &ledger)) return kExitNothingSent;
  std::vector<HeldArticle> articles;
  std::string error;
  // The casts rely on WideChar having the same size and encoding as wchar_t on Windows.
  if (!ledger.Holds(Utf8(reinterpret_cast<const WideChar*>(command.scale.c_str())),
                    Utf8(reinterpret_cast<const WideChar*>(command.code.c_str())), &articles, &error)) {
    WriteUtf8Line(STD_ERROR_HANDLE, "brontelix: " + error);
    return kExitNothingSent;
  }
  // Finding nothing is an answer, not a failure: the note goes to the error output, no line is
  // printed and the exit code is still kExitOk.
  if (articles.empty()) WriteErrorLine(L"the ledger records no such article as held");
  WriteLines(HoldsLines(articles));
  return kExitOk;
}

int LedgerHistory(const Command& command) {
  Ledger ledger;
  if (!OpenLedger(command, &ledger)) return kExitNothingSent;
  std::vector<HistoryRun> runs;
  std::string error;
  if (!ledger.History(command.last, &runs, &error)) {
    WriteUtf8Line(STD_ERROR_HANDLE, "brontelix: " + error);
    return kExitNothingSent;
  }
  // As in LedgerHolds, an empty ledger still ends with kExitOk.
  if (runs.empty()) WriteErrorLine(L"the ledger records no run yet");
  WriteLines(HistoryLines(runs));
  return kExitOk;
}
