/*
 * Turns the argument list into one Command. The first word picks the kind, and a single loop then
 * takes the remaining words, each option accepted only for the kinds it belongs to. The first
 * mistake ends the parsing and comes back as a Command of kind Mistake with its text, so the
 * caller has one result to switch on.
 */
#include "tools/command_line.h"

#include <string>

namespace {

bool IsHelp(const std::wstring& arg) {
  return arg == L"--help" || arg == L"-h" || arg == L"/?" || arg == L"help";
}

// Builds a fresh Command, so options already read are dropped and only the text is carried.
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

// Whether args[*i] is option `name`, as "--name VALUE" or "--name=VALUE". When it is, `*value`
// is what follows (moving *i past a separate value) and `*missing` says that nothing did.
bool ValueOption(const std::vector<std::wstring>& args, std::size_t* i, const std::wstring& name,
                 std::wstring* value, bool* missing) {
  const std::wstring& arg = args[*i];
  *missing = false;
  if (arg == name) {
    // An option that is the last word has no value: *value stays as it was and only *missing
    // tells. "--dir=" is different, giving an empty value with *missing false, so callers that
    // refuse empty values test both.
    if (*i + 1 >= args.size()) {
      *missing = true;
      return true;
    }
    *value = args[++*i];
    return true;
  }
  // The equals sign is part of the comparison, so "--reports" is not taken for "--report". For
  // "--dir=x" six characters are compared and the value starts at index 6.
  if (arg.compare(0, name.size() + 1, name + L"=") != 0) return false;
  *value = arg.substr(name.size() + 1);
  return true;
}

// Digits only, at most `digits` of them.
bool IsNumber(const std::wstring& text, std::size_t digits) {
  // The length limit also keeps a later std::stoi in range: nine digits reach 999999999 at most,
  // which fits a 32-bit int.
  if (text.empty() || text.size() > digits) return false;
  for (wchar_t c : text)
    if (c < L'0' || c > L'9') return false;
  return true;
}

// The options of one command; `dir` for all of them, the others where they belong.
Command ParseCommand(CommandKind kind, const std::vector<std::wstring>& args) {
  Command c;
  c.kind = kind;
  bool haveDir = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::wstring& arg = args[i];
    // Tested before the options, so a help word wins over what was read so far, but not over an
    // earlier mistake. In "--dir help" the word is a folder, since ValueOption has stepped past
    // it.
    if (IsHelp(arg)) {
      c.kind = CommandKind::Help;
      return c;
    }
    if ((kind == CommandKind::Send || kind == CommandKind::Import) && arg == L"--force") {
      c.force = true;
      continue;
    }
    if (kind == CommandKind::Send && arg == L"--changes") {
      c.changes = true;
      continue;
    }
    if (kind == CommandKind::Send && arg == L"--quiet") {
      c.quiet = true;
      continue;
    }
    if (kind == CommandKind::Send && arg == L"--no-wait") {
      c.noWait = true;
      continue;
    }
    std::wstring value;
    bool missing = false;
    if ((kind == CommandKind::Send || kind == CommandKind::Ping) &&
        ValueOption(args, &i, L"--report", &value, &missing)) {
      if (missing || value.empty()) return Mistake(L"--report wants a file");
      if (!c.report.empty()) return Mistake(L"--report given twice");
      c.report = value;
      continue;
    }
    // Unlike --report and --dir, a repeated --scale is no mistake: the last one counts.
    if (kind == CommandKind::Holds && ValueOption(args, &i, L"--scale", &value, &missing)) {
      if (missing || value.empty()) return Mistake(L"--scale wants an address");
      c.scale = value;
      continue;
    }
    if (kind == CommandKind::Holds && ValueOption(args, &i, L"--code", &value, &missing)) {
      if (missing || !IsNumber(value, 6)) return Mistake(L"--code wants an article code of up to 6 digits");
      c.code = value;
      continue;
    }
    if (kind == CommandKind::History && ValueOption(args, &i, L"--last", &value, &missing)) {
      // The order matters: std::stoi throws on text that is no number, so IsNumber must have
      // passed first. Zero is refused in any spelling, such as "000".
      if (missing || !IsNumber(value, 9) || std::stoi(value) == 0)
        return Mistake(L"--last wants a number of runs");
      c.last = std::stoi(value);
      continue;
    }
    if (kind == CommandKind::Encode && arg == L"--fields") {
      c.fields = true;
      continue;
    }
    if (kind == CommandKind::Encode && ValueOption(args, &i, L"--layout", &value, &missing)) {
      if (missing) return Mistake(L"--layout wants ag or l2");
      const std::wstring& layout = value;
      if (layout == L"ag" || layout == L"AG") {
        c.layout = LayoutChoice::AG;
      } else if (layout == L"l2" || layout == L"L2") {
        c.layout = LayoutChoice::L2;
      } else {
        return Mistake(L"--layout wants ag or l2, not '" + layout + L"'");
      }
      continue;
    }
    if (kind == CommandKind::Import && ValueOption(args, &i, L"--dates", &value, &missing)) {
      // A missing value needs no test of its own: it leaves `value` empty, which matches none of
      // the three.
      if (value != L"dmy" && value != L"mdy" && value != L"ymd")
        return Mistake(L"--dates wants dmy, mdy or ymd");
      c.dates = value;
      continue;
    }
    if (kind == CommandKind::Import && ValueOption(args, &i, L"--columns", &value, &missing)) {
      if (missing || value.empty()) return Mistake(L"--columns wants a list such as code,name,price");
      c.columns = value;
      continue;
    }
    // Only the first word without a leading dash is the sheet; a second one falls through to the
    // --dir test and is reported as unexpected.
    if (kind == CommandKind::Import && c.sheet.empty() && !arg.empty() && arg[0] != L'-') {
      c.sheet = arg;
      continue;
    }
    if (!ValueOption(args, &i, L"--dir", &value, &missing))
      return Mistake(L"unexpected argument '" + arg + L"'");
    const std::wstring dir = Folder(value);
    // Tested after the quotes are trimmed, so a value of nothing but quotes is refused too.
    if (missing || dir.empty()) return Mistake(L"--dir wants a folder");
    if (haveDir) return Mistake(L"--dir given twice");
    haveDir = true;
    c.dir = dir;
  }
  // Can only be judged after the loop, as the sheet may stand before or after the options.
  if (kind == CommandKind::Import && c.sheet.empty())
    return Mistake(L"import wants the sheet to read: brontelix import SHEET");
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
  if (args[0] == L"ping") return ParseCommand(CommandKind::Ping, args);
  if (args[0] == L"import") return ParseCommand(CommandKind::Import, args);
  if (args[0] == L"holds") return ParseCommand(CommandKind::Holds, args);
  if (args[0] == L"history") return ParseCommand(CommandKind::History, args);
  return Mistake(L"unknown command '" + args[0] + L"'");
}
