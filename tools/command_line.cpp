#include "tools/command_line.h"

namespace {

bool IsHelp(const std::wstring& arg) {
  return arg == L"--help" || arg == L"-h" || arg == L"/?" || arg == L"help";
}

Command Mistake(const std::wstring& what) {
  Command c;
  c.kind = CommandKind::Mistake;
  c.mistake = what;
  return c;
}

// A folder written as "C:\data\" (a batch file's "%~dp0" is one) reaches us with a quote at its
// end: the backslash escaped the closing quote. No folder name holds a quote, so it goes.
std::wstring Folder(std::wstring dir) {
  while (!dir.empty() && dir.back() == L'"') dir.pop_back();
  return dir;
}

// The options of one command; `dir` for all of them, the others where they belong.
Command ParseCommand(CommandKind kind, const std::vector<std::wstring>& args) {
  Command c;
  c.kind = kind;
  bool haveDir = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::wstring& arg = args[i];
    if (IsHelp(arg)) {
      c.kind = CommandKind::Help;
      return c;
    }
    if (kind == CommandKind::Send && arg == L"--force") {
      c.force = true;
      continue;
    }
    if (kind == CommandKind::Encode && arg == L"--fields") {
      c.fields = true;
      continue;
    }
    if (kind == CommandKind::Encode && (arg == L"--layout" || arg.compare(0, 9, L"--layout=") == 0)) {
      std::wstring layout;
      if (arg == L"--layout") {
        if (i + 1 >= args.size()) return Mistake(L"--layout wants ag or l2");
        layout = args[++i];
      } else {
        layout = arg.substr(9);
      }
      if (layout == L"ag" || layout == L"AG") {
        c.layout = LayoutChoice::AG;
      } else if (layout == L"l2" || layout == L"L2") {
        c.layout = LayoutChoice::L2;
      } else {
        return Mistake(L"--layout wants ag or l2, not '" + layout + L"'");
      }
      continue;
    }
    std::wstring dir;
    if (arg == L"--dir") {
      if (i + 1 >= args.size()) return Mistake(L"--dir wants a folder");
      dir = Folder(args[++i]);
    } else if (arg.compare(0, 6, L"--dir=") == 0) {
      dir = Folder(arg.substr(6));
    } else {
      return Mistake(L"unexpected argument '" + arg + L"'");
    }
    if (dir.empty()) return Mistake(L"--dir wants a folder");
    if (haveDir) return Mistake(L"--dir given twice");
    haveDir = true;
    c.dir = dir;
  }
  return c;
}

}  // namespace

Command ParseCommandLine(const std::vector<std::wstring>& args) {
  if (args.empty()) return Mistake(L"no command given");
  if (IsHelp(args[0])) {
    Command c;
    c.kind = CommandKind::Help;
    return c;
  }
  if (args[0] == L"send") return ParseCommand(CommandKind::Send, args);
  if (args[0] == L"check") return ParseCommand(CommandKind::Check, args);
  if (args[0] == L"encode") return ParseCommand(CommandKind::Encode, args);
  return Mistake(L"unknown command '" + args[0] + L"'");
}
