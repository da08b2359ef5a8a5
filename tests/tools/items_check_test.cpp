// `brontelix check` of items lines: what is an error, what a warning, and that a good line is
// left alone, in each layout.
#include "tools/items_check.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tests/files/memory_items_source.h"
#include "tests/tools/problem_lines.h"

namespace {

const RegisterLayout AG = RegisterLayout::AG, L2 = RegisterLayout::L2;

struct LineCase {
  const char* what;
  // Holds the line with its CR LF, because the line end matters to the result: in the row with
  // four values it becomes part of the name, the last value present.
  const WideChar* line;
  // The same line can be wrong in one layout and good in the other. A price of 123456.78 is an
  // error in AG and fits L2, while a number9 of ten digits is an error in L2 and passes in AG.
  RegisterLayout layout;
  // Each a part of one problem line, in order; none for a line without problems.
  std::vector<std::string> problems;
};

// Runs CheckItemsLine on one line at a time, without a file, so encoding and item counts play no
// part here. Rows without expected problems matter as much as the others: they hold the limits
// that must still pass.
TEST(ItemsCheck, LinesAndTheirProblems) {
  // An unquoted comma moves the values behind it. In 1,1,12,50,Queso the price is 12, the name 50
  // and digitA Queso, which explains the errors for digitA and digitB. A minus sign uses up a
  // place, so four places hold -999 to 9999. The code of 30 digits is cut to 2147483647 and then
  // to its first six digits, the 214748 in the message.
  const LineCase cases[] = {
      {"a good line", BX_W("1001,1,18.95,Queso manchego,0,250,01/02/2025,0,0,0,Oveja\r\n"), AG, {}},
      {"a good line in L2", BX_W("1003,2,2.35,\x82F9\x679C,0,1000,20.01.25,1,0,0,x\r\n"), L2, {}},
      {"the limits of every field", BX_W("999999,999,99999.99,n,9,9999,31/12/2025,9,999999999,9,t\r\n"), AG, {}},
      {"the limits in L2", BX_W("0,0,-99999.99,n,0,-999,1.1.25,0,-99999999,0,t\r\n"), L2, {}},
      {"a plain number date", BX_W("1,1,1,n,0,0,250101,0,0,0,t\r\n"), AG, {}},
      {"a comma in the price",
       BX_W("1,1,12,50,Queso,0,0,01/02/2025,0,0,0,t\r\n"), AG,
       {"L:1: error: 12 values, at most 11 are read: a comma inside a value, such as 12,50, splits it",
        "L:1: error: digitA 'Queso' is not a number", "L:1: error: digitB '01/02/2025' is not a number"}},
      {"letters in number columns",
       BX_W("A1,1,2.5,n,x,1kg,01/02/2025,0,0,0,t\r\n"), AG,
       {"error: code 'A1' is not a number", "error: digitA 'x' is not a number",
        "error: number4 '1kg' is not a number"}},
      {"letters in the price", BX_W("1,1,12.5kg,n,0,0,01/02/2025,0,0,0,t\r\n"), AG,
       {"error: price '12.5kg' is not a number (the decimal separator is the full stop)"}},
      {"an ISO date", BX_W("1,1,1,n,0,0,2025-02-01,0,0,0,t\r\n"), AG,
       {"error: date '2025-02-01' is none of dd/mm/yyyy, dd.mm.yy"}},
      {"day and month swapped", BX_W("1,1,1,n,0,0,12/31/2025,0,0,0,t\r\n"), AG, {"error: date '12/31/2025'"}},
      {"a date of eight digits", BX_W("1,1,1,n,0,0,20250201,0,0,0,t\r\n"), AG, {"error: date '20250201'"}},
      {"a code of 30 digits", BX_W("123456789012345678901234567890,1,1,n,0,0,1/2/25,0,0,0,t\r\n"), AG,
       {"error: code '123456789012345678901234567890' does not fit its 6 places in the register"
        " (0 to 999999): the scale would get '214748'"}},
      {"a negative code and section", BX_W("-1,-1,1,n,0,0,1/2/25,0,0,0,t\r\n"), AG,
       {"error: code '-1' does not fit", "error: section '-1' does not fit its 3 places in the register (0 to 999)"}},
      {"digits and number4 too wide", BX_W("1,1,1,n,12,10000,1/2/25,-1,0,0,t\r\n"), AG,
       {"error: digitA '12' does not fit its 1 place in the register (0 to 9): the scale would get '1'",
        "error: number4 '10000' does not fit its 4 places in the register (-999 to 9999)",
        "error: digitB '-1' does not fit"}},
      {"number9 and digitC count in L2", BX_W("1,1,1,n,0,0,1/2/25,0,1234567890,10,t\r\n"), L2,
       {"error: number9 '1234567890' does not fit its 9 places", "error: digitC '10' does not fit"}},
      {"and not in AG, which does not send them", BX_W("1,1,1,n,0,0,1/2/25,0,1234567890,10,t\r\n"), AG, {}},
      {"a price too large for AG", BX_W("1,1,123456.78,n,0,0,1/2/25,0,0,0,t\r\n"), AG,
       {"error: price '123456.78' does not fit its 7 places in the register (-9999.99 to 99999.99)"}},
      {"which L2 holds", BX_W("1,1,123456.78,n,0,0,1/2/25,0,0,0,t\r\n"), L2, {}},
      {"fewer values", BX_W("1,1,2.50,Pan\r\n"), AG,
       {"warning: 4 values of 11: digitA, number4, digitB, number9, digitC go as 0; date, text go"
        " empty; the line end becomes part of the name"}},
      {"only the text missing", BX_W("1,1,1,n,0,0,1/2/25,0,0,0\r\n"), AG, {"warning: 10 values of 11: text go empty"}},
      {"a long name in AG", BX_W("1,1,1,Queso manchego curado viejo,0,0,1/2/25,0,0,0,t\r\n"), AG,
       {"warning: name 'Queso manchego curado viejo' has 27 characters; the AG layout keeps 20:"
        " 'Queso manchego curad'"}},
      {"Chinese in AG", BX_W("1,1,1,Pan \x4E00,0,0,1/2/25,0,0,0,t\r\n"), AG,
       {"warning: name 'Pan \xE4\xB8\x80' has characters the AG layout cannot carry (it sends the low byte"
        " of each): the scale would get 'Pan '"}},
      {"Latin-1 in AG", BX_W("1,1,1,Jam\x00F3n,0,0,1/2/25,0,0,0,t\r\n"), AG, {}},
      {"18 hanzi fill L2", BX_W("1,1,1,\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D,0,0,1/2/25,0,0,0,t\r\n"), L2, {}},
      {"19 do not", BX_W("1,1,1,\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D\x4E2D,0,0,1/2/25,0,0,0,t\r\n"), L2,
       {"warning: name '"}},
      {"a line without any value", BX_W(",,,"), AG, {"error: a line without any value"}},
      {"a blank line", BX_W(" ,\t,\r\n"), AG, {}},
  };
  for (const LineCase& c : cases) {
    // A new list for each row, so that problems of one line can't be counted against the next.
    Problems problems;
    CheckItemsLine("L:1", c.line, c.layout, &problems);
    // Set before the helper is called, so that a failure reported inside it still names the row.
    SCOPED_TRACE(c.what);
    ExpectProblems(problems, c.problems);
  }
}

// The first file mixes good and bad lines to pin the line numbers, the order of the problems and
// the item count. The second shows that a blank line between good ones is no problem.
TEST(ItemsCheck, AFileIsCheckedLineByLineAsTheReaderReadsIt) {
  // UTF-8 with its mark: a broken byte, a blank line, a line without values, a good line.
  const std::string text = "\xEF\xBB\xBF" "1,1,1,Jam\xC3n,0,0,1/2/25,0,0,0,t\r\n\r\n"
                           "2,1,1,n,0,0,1/2/25,0,0,0,t\r\n,,,";
  MemoryItemsSource memory(std::vector<unsigned char>(text.begin(), text.end()));
  Problems problems;
  // Starts at -1 so that the 0 expected below can only come from CheckItems having set it.
  int items = -1;
  CheckItems(memory.source(), AG, &problems, &items);
  const std::vector<std::string> lines = Lines(problems);
  SCOPED_TRACE(Joined(lines));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "brontelixItems.txt:1: error: holds bytes that are no character in UTF-8");
  // The broken byte is U+FFFD, which the AG layout cannot carry either.
  EXPECT_EQ(lines[1].rfind("brontelixItems.txt:1: warning: name 'Jam\xEF\xBF\xBDn' has characters", 0), 0u);
  // The line is reported as 4, so the blank line counts in the numbering. rfind with position 0
  // matches only at the start, which makes this a test of the beginning of the message.
  EXPECT_EQ(lines[2].rfind("brontelixItems.txt:4: error: a line without any value", 0), 0u);
  EXPECT_EQ(items, 0) << "a line without values leaves no items";

  MemoryItemsSource good(ItemsFileBytes(BX_W("1,1,1,n,0,0,1/2/25,0,0,0,t\r\n\r\n2,1,1,n,0,0,1/2/25,0,0,0,t\r\n")));
  Problems none;
  CheckItems(good.source(), AG, &none, &items);
  // Looks at the whole list instead of Errors(), so a mere warning would fail here too.
  EXPECT_EQ(none.All().size(), 0u) << Joined(Lines(none));
  // Three lines, two articles: the blank one is skipped in the count.
  EXPECT_EQ(items, 2);
}

TEST(ItemsCheck, AUtf8FileWithAStrayByteIsToldApartFromAnAnsiFile) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> problems;
  } cases[] = {
      {"UTF-8 without a mark, a Latin-1 byte on line 3",
       "1,1,1,Jam\xC3\xB3n,0,0,1/2/25,0,0,0,t\r\n2,1,1,n,0,0,1/2/25,0,0,0,t\r\n3,1,1,Caf\xE9,0,0,1/2/25,0,0,0,t\r\n",
       {"brontelixItems.txt:3: error: read in the ANSI code page: the file holds UTF-8 text, but this"
        " line has bytes that are not UTF-8; so the 1 other line with UTF-8 text (1) would arrive"
        " garbled"}},
      {"an ANSI file", "1,1,1,Jam\xF3n,0,0,1/2/25,0,0,0,t\r\n2,1,1,Caf\xE9,0,0,1/2/25,0,0,0,t\r\n", {}},
      {"valid UTF-8 without a mark", "1,1,1,Jam\xC3\xB3n,0,0,1/2/25,0,0,0,t\r\n", {}},
  };
  for (const Case& c : cases) {
    MemoryItemsSource memory(std::vector<unsigned char>(c.text.begin(), c.text.end()), 7);
    Problems problems;
    int items = 0;
    CheckItems(memory.source(), AG, &problems, &items);
    // Names the AG layout cannot carry are warned of too; only the encoding's warning counts here.
    std::vector<std::string> lines;
    // Drops each problem that speaks of a name, whatever its kind, so a problem about names could
    // not be tested with this table.
    for (const std::string& l : Lines(problems))
      if (l.find("name '") == std::string::npos) lines.push_back(l);
    SCOPED_TRACE(std::string(c.what) + Joined(lines));
    // Has to stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(lines.size(), c.problems.size());
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind(c.problems[i], 0), 0u);
  }
}

}  // namespace
