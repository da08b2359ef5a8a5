// The portable parts of the brontelix tool: its command line, the exit status and explanation it
// gives for each outcome, and the shape of its help text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tools/command_line.h"
#include "tools/help_text.h"
#include "tools/send_outcome.h"

namespace {

// Turns an argument list into one narrow line for failure messages: each argument in brackets
// after a blank, so that blanks inside it and empty arguments stay visible. An empty list gives an
// empty string.
std::string Show(const std::vector<std::wstring>& args) {
  std::string s;
  for (const std::wstring& a : args) {
    s += " [";
    // Anything past ASCII becomes '?', so "año" shows as [a?o]. That loses nothing in the tests,
    // which compare the wide strings themselves and use this text only in messages.
    for (wchar_t c : a) s += c < 128 ? static_cast<char>(c) : '?';
    s += "]";
  }
  return s;
}

// Each row is parsed on its own and checked by kind first; which other columns count depends on
// the kind the row expects.
TEST(CliCommandLine, Table) {
  struct Case {
    std::vector<std::wstring> args;
    CommandKind kind;
    std::wstring dir;      // Send
    std::wstring report;   // Send
    bool quiet;            // Send
    // Must not be empty in a Mistake row, because a search for an empty part succeeds in any
    // message.
    std::wstring mistake;  // Mistake: a part of the message
  };
  // The first argument has to be a command in its exact case, so 'Send' and a leading '--dir' are
  // both unknown commands. A value that is only a stray quote ends up empty and is the same
  // mistake as '--dir='.
  const Case cases[] = {
      // Help in every spelling, also after send.
      {{L"--help"}, CommandKind::Help, L"", L"", false, L""},
      {{L"-h"}, CommandKind::Help, L"", L"", false, L""},
      {{L"/?"}, CommandKind::Help, L"", L"", false, L""},
      {{L"help"}, CommandKind::Help, L"", L"", false, L""},
      {{L"send", L"--help"}, CommandKind::Help, L"", L"", false, L""},
      {{L"send", L"--dir", L"x", L"-h"}, CommandKind::Help, L"", L"", false, L""},
      // Sends.
      {{L"send"}, CommandKind::Send, L"", L"", false, L""},
      {{L"send", L"--dir", L"C:\\data"}, CommandKind::Send, L"C:\\data", L"", false, L""},
      {{L"send", L"--dir=C:\\data"}, CommandKind::Send, L"C:\\data", L"", false, L""},
      {{L"send", L"--dir", L"datos de a\u00F1o"}, CommandKind::Send, L"datos de a\u00F1o", L"", false, L""},
      // "C:\data\" as a batch file passes it: the quote escaped by the backslash stays in.
      {{L"send", L"--dir", L"C:\\data\\\""}, CommandKind::Send, L"C:\\data\\", L"", false, L""},
      {{L"send", L"--dir=C:\\data\\\""}, CommandKind::Send, L"C:\\data\\", L"", false, L""},
      // The report and --quiet, in any order with --dir.
      {{L"send", L"--report", L"out.csv"}, CommandKind::Send, L"", L"out.csv", false, L""},
      {{L"send", L"--quiet", L"--report=C:\\reports\\out.csv", L"--dir", L"d"}, CommandKind::Send, L"d",
       L"C:\\reports\\out.csv", true, L""},
      {{L"send", L"--quiet"}, CommandKind::Send, L"", L"", true, L""},
      // ping takes --dir and --report, and nothing of send's own.
      {{L"ping"}, CommandKind::Ping, L"", L"", false, L""},
      {{L"ping", L"--report=p.csv", L"--dir", L"C:\\data\\\""}, CommandKind::Ping, L"C:\\data\\", L"p.csv", false, L""},
      {{L"ping", L"--help"}, CommandKind::Help, L"", L"", false, L""},
      {{L"ping", L"--force"}, CommandKind::Mistake, L"", L"", false, L"unexpected argument '--force'"},
      {{L"ping", L"--report"}, CommandKind::Mistake, L"", L"", false, L"--report wants a file"},
      // Mistakes.
      {{}, CommandKind::Mistake, L"", L"", false, L"no command"},
      {{L"Send"}, CommandKind::Mistake, L"", L"", false, L"unknown command 'Send'"},
      {{L"--dir", L"x"}, CommandKind::Mistake, L"", L"", false, L"unknown command '--dir'"},
      {{L"send", L"--dir"}, CommandKind::Mistake, L"", L"", false, L"--dir wants a folder"},
      {{L"send", L"--dir="}, CommandKind::Mistake, L"", L"", false, L"--dir wants a folder"},
      {{L"send", L"--dir", L"\""}, CommandKind::Mistake, L"", L"", false, L"--dir wants a folder"},
      {{L"send", L"--dir", L"a", L"--dir", L"b"}, CommandKind::Mistake, L"", L"", false, L"--dir given twice"},
      {{L"send", L"C:\\data"}, CommandKind::Mistake, L"", L"", false, L"unexpected argument 'C:\\data'"},
      {{L"send", L"--dir", L"a", L"extra"}, CommandKind::Mistake, L"", L"", false, L"unexpected argument 'extra'"},
      {{L"send", L"--report"}, CommandKind::Mistake, L"", L"", false, L"--report wants a file"},
      {{L"send", L"--report="}, CommandKind::Mistake, L"", L"", false, L"--report wants a file"},
      {{L"send", L"--report", L"a", L"--report=b"}, CommandKind::Mistake, L"", L"", false, L"--report given twice"},
      {{L"send", L"-q"}, CommandKind::Mistake, L"", L"", false, L"unexpected argument '-q'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("args:" + Show(c.args));
    const Command got = ParseCommandLine(c.args);
    EXPECT_EQ(static_cast<int>(got.kind), static_cast<int>(c.kind));
    // Help and Mistake rows leave these columns empty as fillers, so they are not compared. Ping
    // rows are, which also pins that quiet stays false for ping.
    if (c.kind == CommandKind::Send || c.kind == CommandKind::Ping) {
      EXPECT_TRUE(got.dir == c.dir) << Show({got.dir});
      EXPECT_TRUE(got.report == c.report) << Show({got.report});
      EXPECT_EQ(got.quiet, c.quiet);
    }
    if (c.kind == CommandKind::Mistake) {
      EXPECT_NE(got.mistake.find(c.mistake), std::wstring::npos) << Show({got.mistake});
    }
  }
}

// A setup whose configuration and items file both exist, varied by the scale counts and by whether
// the items can be read. The counts need not agree: Folder(0, 1, true) checks that having no
// scales decides before the missing address does.
SendSetup Folder(int scales, int withoutAddress, bool itemsReadable) {
  SendSetup s;
  s.configPresent = true;
  s.scaleCount = scales;
  s.scalesWithoutAddress = withoutAddress;
  s.itemsPresent = true;
  s.itemsReadable = itemsReadable;
  return s;
}

// The result text alone is not enough for the status. Failed scales are joined by ';' and one
// without an address adds an empty entry: two such give ";", but a single one gives "", the same
// text as a run that sent nothing. The setup tells these apart: with readable items, Folder(3, 1,
// true) is a failure and Folder(3, 0, true) is nothing sent.
TEST(CliOutcome, ExitStatusTable) {
  struct Case {
    std::string result;
    SendSetup setup;
    int exitCode;
  };
  const Case cases[] = {
      {"OK", Folder(3, 0, true), kExitOk},
      {"10.0.0.2", Folder(3, 0, true), kExitScalesFailed},
      {"10.0.0.2;10.0.0.3", Folder(3, 0, true), kExitScalesFailed},
      {";10.0.0.3", Folder(3, 1, true), kExitScalesFailed},
      {";", Folder(3, 2, true), kExitScalesFailed},
      {"No wirox.dll", Folder(3, 0, true), kExitNothingSent},
      {"No wirox.dll", Folder(3, 1, true), kExitNothingSent},
      // Empty: nothing sent, unless scales without an address could have failed in a send.
      {"", Folder(0, 0, true), kExitNothingSent},
      {"", Folder(3, 0, true), kExitNothingSent},
      {"", Folder(3, 0, false), kExitNothingSent},
      {"", Folder(3, 1, false), kExitNothingSent},
      {"", Folder(0, 1, true), kExitNothingSent},
      {"", Folder(3, 1, true), kExitScalesFailed},
      // Only the exact texts count.
      {"ok", Folder(1, 0, true), kExitScalesFailed},
      {"OK ", Folder(1, 0, true), kExitScalesFailed},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SendExitCode(c.result, c.setup), c.exitCode)
        << "result '" << c.result << "' scales " << c.setup.scaleCount << " without address "
        << c.setup.scalesWithoutAddress << " items readable " << c.setup.itemsReadable;
  }
}

TEST(CliOutcome, ExplanationsSayWhyNothingWasSent) {
  // Left as default-constructed, which has to count as a folder without a configuration.
  SendSetup noConfig;
  SendSetup noItems = Folder(2, 0, false);
  // Folder marks the items file as present, so this is reset afterwards. The items are then both
  // absent and unreadable, and the explanation must name the absent file.
  noItems.itemsPresent = false;
  struct Case {
    std::string result;
    SendSetup setup;
    std::wstring part;  // empty: no explanation at all
  };
  const Case cases[] = {
      {"", noConfig, L"there is no brontelixScales.ini"},
      {"", Folder(0, 0, true), L"configures no scales"},
      {"", noItems, L"there is no brontelixItems.txt"},
      {"", Folder(2, 0, false), L"holds no items, or another program has it open for writing"},
      {"No wirox.dll", Folder(2, 0, true), L"wirox.dll could not be loaded"},
      {"OK", Folder(2, 0, true), L""},
      {"10.0.0.2", Folder(2, 0, true), L""},
      {"", Folder(2, 1, true), L""},  // a failure, told by the check
  };
  for (const Case& c : cases) {
    const std::wstring got = SendExplanation(c.result, c.setup);
    SCOPED_TRACE("result '" + c.result + "' explanation" + Show({got}));
    // Needs its own branch: find() with an empty part returns 0, so the search below would pass
    // whatever explanation came back.
    if (c.part.empty()) {
      EXPECT_TRUE(got.empty());
    } else {
      EXPECT_NE(got.find(c.part), std::wstring::npos);
    }
  }
}

TEST(CliHelp, FitsAnEightyColumnConsoleInAscii) {
  // Both texts are walked byte by byte. As only ASCII is accepted, one byte is one column.
  for (const char* text : {kHelpText, kUsageText}) {
    std::size_t column = 0;
    std::size_t line = 1;
    for (const char* p = text; *p; ++p) {
      // Without the cast, a byte such as 0xE9 could be reported as -23 instead of 233 where char
      // is signed.
      const unsigned char c = static_cast<unsigned char>(*p);
      // Newline is the only control character let through; a tab would take more columns than the
      // one counted, and a carriage return is refused too.
      EXPECT_TRUE(c == '\n' || (c >= 32 && c < 127)) << "line " << line << " byte " << static_cast<int>(c);
      if (c == '\n') {
        // A line may have 79 characters at most; one of exactly 80 fails.
        EXPECT_LT(column, 80u) << "line " << line;
        column = 0;
        ++line;
      } else {
        ++column;
      }
    }
    // The width is checked only on reaching a newline, so a last line without one would go
    // unmeasured.
    EXPECT_EQ(text[std::strlen(text) - 1], '\n');
  }
}

}  // namespace
