// The command line of brontelix import: the sheet, its options, and each mistake's message.
#include "tools/command_line.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Each row goes through ParseCommandLine, and the kind the row expects decides how much of the
// result is compared. A Help row stops after the kind, a Mistake row also needs its piece of the
// message, and an Import row has its sheet, dir, dates, columns and force compared.
TEST(ImportCommandLine, Table) {
  struct Case {
    std::vector<std::wstring> args;
    CommandKind kind;
    std::wstring sheet, dir, dates, columns;
    bool force;
    std::wstring mistake;  // a part of it
  };
  const Case cases[] = {
      {{L"import", L"a.csv"}, CommandKind::Import, L"a.csv", L"", L"", L"", false, L""},
      {{L"import", L"--dir", L"data", L"a.csv", L"--force"}, CommandKind::Import, L"a.csv", L"data", L"", L"", true, L""},
      {{L"import", L"a.csv", L"--dates=mdy", L"--columns", L"code,name,price"}, CommandKind::Import,
       L"a.csv", L"", L"mdy", L"code,name,price", false, L""},
      {{L"import", L"a.csv", L"--dates", L"ymd"}, CommandKind::Import, L"a.csv", L"", L"ymd", L"", false, L""},
      {{L"import", L"a.csv", L"--help"}, CommandKind::Help, L"", L"", L"", L"", false, L""},
      {{L"import"}, CommandKind::Mistake, L"", L"", L"", L"", false, L"import wants the sheet to read"},
      {{L"import", L"--dir", L"d"}, CommandKind::Mistake, L"", L"", L"", L"", false, L"import wants the sheet"},
      {{L"import", L"a.csv", L"b.csv"}, CommandKind::Mistake, L"", L"", L"", L"", false, L"unexpected argument 'b.csv'"},
      {{L"import", L"a.csv", L"--dates", L"dd/mm"}, CommandKind::Mistake, L"", L"", L"", L"", false, L"--dates wants dmy, mdy or ymd"},
      {{L"import", L"a.csv", L"--dates"}, CommandKind::Mistake, L"", L"", L"", L"", false, L"--dates wants"},
      {{L"import", L"a.csv", L"--columns"}, CommandKind::Mistake, L"", L"", L"", L"", false, L"--columns wants a list"},
      {{L"import", L"a.csv", L"--report", L"r.csv"}, CommandKind::Mistake, L"", L"", L"", L"", false, L"unexpected argument '--report'"},
      {{L"check", L"--force"}, CommandKind::Mistake, L"", L"", L"", L"", false, L"unexpected argument '--force'"},
  };
  for (const Case& c : cases) {
    const Command got = ParseCommandLine(c.args);
    // The trace tells rows apart by two numbers: import a.csv --dates shows as 3 arguments, the
    // last of length 7. back() needs a row with at least one argument.
    SCOPED_TRACE(testing::Message() << c.args.size() << " arguments, the last of length " << c.args.back().size());
    EXPECT_EQ(got.kind, c.kind);
    if (c.kind == CommandKind::Mistake) {
      // The row holds only a part of the message, so the wording around it may change without
      // breaking the test.
      EXPECT_NE(got.mistake.find(c.mistake), std::wstring::npos);
      continue;
    }
    if (c.kind != CommandKind::Import) continue;
    // A wrong string fails here with the expression alone, without the two values, so the trace is
    // what leads to the row.
    EXPECT_TRUE(got.sheet == c.sheet);
    EXPECT_TRUE(got.dir == c.dir);
    EXPECT_TRUE(got.dates == c.dates);
    EXPECT_TRUE(got.columns == c.columns);
    EXPECT_EQ(got.force, c.force);
  }
}

}  // namespace
