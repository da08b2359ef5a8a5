// `brontelix check` reads a line twice, as DataSend does and as a person does: each row is a
// line (or a file) a spreadsheet, an old program or a hurried clerk really writes, with the
// problems it must give. A row's parts must each be found in its own problem line, in order, and
// no other problem may appear.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tests/files/memory_items_source.h"
#include "tests/tools/problem_lines.h"
#include "tools/ini_file_survey.h"
#include "tools/items_check.h"
#include "tools/plain_reading.h"

namespace {

const RegisterLayout AG = RegisterLayout::AG, L2 = RegisterLayout::L2;

// Without stamps no scale is known, so the check has no group to hold against the codes; the rows
// about six-digit codes pass stamps for this reason.
ItemsCheckSetting Setting(RegisterLayout layout, std::vector<ScaleStamp> stamps = {}) {
  ItemsCheckSetting s;
  s.layout = layout;
  s.stamps = std::move(stamps);
  return s;
}

TEST(PlainReading, ValuesAsAPersonReadsThem) {
  // Blanks around a value go away, a doubled quote inside quotes becomes one, a comma inside
  // quotes does not separate, and the empty value between two commas still counts. That makes six
  // values, the fifth being a,b.
  const PlainLine line = ReadPlainLine(BX_W(" 1002, 1 ,\"Pan \"\"integral\"\"\" ,,\"a,b\",\t x \r\n"));
  // Stops the test on a wrong count, because the loop below indexes six values.
  ASSERT_EQ(line.values.size(), 6u);
  const PlainText want[] = {BX_W("1002"), BX_W("1"), BX_W("Pan \"integral\""), BX_W(""), BX_W("a,b"), BX_W("x")};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_TRUE(line.values[i].text == want[i]) << i;
  EXPECT_TRUE(line.values[2].quoted);
  EXPECT_TRUE(line.commaInQuotes);
  // A line of blanks has no values, not one empty value.
  EXPECT_TRUE(ReadPlainLine(BX_W(" \t\r\n")).values.empty());

  long long n = 0;
  bool finer = false;
  EXPECT_TRUE(PlainInteger(BX_W("-12"), &n) && n == -12);
  // Fullwidth digits count as digits, since a person reads them as such.
  EXPECT_TRUE(PlainInteger(BX_W("\xFF11\xFF12"), &n) && n == 12) << "fullwidth digits";
  EXPECT_FALSE(PlainInteger(BX_W("12kg"), &n));
  EXPECT_FALSE(PlainInteger(BX_W(""), &n));
  // Prices come back in hundredths, so 1.15 is 115.
  EXPECT_TRUE(PlainPrice(BX_W("1.15"), &n, &finer) && n == 115 && !finer);
  EXPECT_TRUE(PlainPrice(BX_W("-2.5"), &n, &finer) && n == -250);
  // The third decimal is cut, not rounded, and `finer` reports the loss. 3.100 also has three
  // decimals, but the last is a zero, so nothing is lost and `finer` stays false.
  EXPECT_TRUE(PlainPrice(BX_W("1.155"), &n, &finer) && n == 115 && finer);
  EXPECT_TRUE(PlainPrice(BX_W("3.100"), &n, &finer) && n == 310 && !finer);
  EXPECT_FALSE(PlainPrice(BX_W("12,50"), &n, &finer));

  // Digits without separators are read as ddmmyy, with a leading zero put back where five are
  // given: 10225 becomes 010225. By the same rule 45689 becomes 045689, whose month would be 56,
  // so there is no such day. An empty text and 0 both mean that no date was given, which differs
  // from a text that cannot be read as a date.
  const struct {
    const WideChar* text;
    DateReading reading;
    const char* field;
  } dates[] = {
      {BX_W("01/02/2025"), DateReading::Date, "010225"},  {BX_W("1.2.25"), DateReading::Date, "010225"},
      {BX_W("29/02/2024"), DateReading::Date, "290224"},  {BX_W("29/02/2025"), DateReading::NoSuchDay, ""},
      {BX_W("31/04/2025"), DateReading::NoSuchDay, ""},   {BX_W("01/13/2025"), DateReading::NoSuchDay, ""},
      {BX_W("010225"), DateReading::Date, "010225"},      {BX_W("10225"), DateReading::Date, "010225"},
      {BX_W("45689"), DateReading::NoSuchDay, ""},        {BX_W("0"), DateReading::None, ""},
      {BX_W(""), DateReading::None, ""},                  {BX_W("2025-02-01"), DateReading::NotADate, ""},
      {BX_W("1/2/202"), DateReading::NotADate, ""},
  };
  for (const auto& d : dates) {
    PlainDate date;
    EXPECT_EQ(ReadPlainDate(d.text, &date), d.reading) << d.field;
    // The field's text is compared just for real dates; the other rows leave it empty.
    if (d.reading == DateReading::Date) EXPECT_EQ(DateFieldText(date), d.field);
  }
}

// One line of an items file with the layout and scales it is checked for. An empty list of
// problems is a demand too: the line must pass without a single one.
struct LineCase {
  const char* what;
  const WideChar* line;
  ItemsCheckSetting setting;
  std::vector<std::string> problems;
};

TEST(PlainCheck, LinesWhoseMeaningWouldNotReachTheScale) {
  // Each stamp is a scale's name, its master address and its group. In AG the second digit of the
  // group covers the code's first place: group 12 turns 123456 into 223456, so the scale sees
  // 23456. Group 1 is written 01 and leaves 123456 looking intact, yet the error must still come,
  // because that 1 belongs to the group.
  const std::vector<ScaleStamp> group12{{"scale01", 3, 12}}, group1{{"scale01", 3, 1}};
  // In the row with an empty value, DataSend skips the gap and everything after it moves one
  // column left: section gets 1.5, price gets Pan, number4 gets 1/2/25 and digitC gets t. The four
  // errors about these values follow from the one cause that the last problem names. The quoted
  // comma works the other way: it splits the name in two, so digitA gets the second half and
  // digitB gets the date.
  const LineCase cases[] = {
      {"a blank after each comma", BX_W("1002, 1, 1.15, Pan, 1, 100, 15/03/2025, 0, 0, 0, x\r\n"), Setting(AG),
       {"L:1: warning: name ' Pan' has blanks around it (a blank after the comma, as many CSV writers put it):"
        " the scale would get ' Pan', not 'Pan'",
        "L:1: error: date '15/03/2025' is 15 March 2025, but the scale would get '150302'"}},
      {"blanks after the name pad it as the field does", BX_W("1002,1,1.15,Pan  ,1,100,15/03/25,0,0,0,x\r\n"),
       Setting(AG), {}},
      {"blanks before the name in L2", BX_W("1002,1,1.15,  \x82F9,1,100,15/03/25,0,0,0,x\r\n"), Setting(L2),
       {"warning: name '  \xE8\x8B\xB9' has blanks around it"}},
      {"a blank after the date", BX_W("1002,1,1.15,Pan,1,100,1/2/2025 ,0,0,0,x\r\n"), Setting(AG),
       {"error: date '1/2/2025' is 1 February 2025, but the scale would get '010205'"}},
      {"spreadsheet quotes", BX_W("1,1,1,\"Pan \"\"integral\"\"\",0,0,1/2/25,0,0,0,t\r\n"), Setting(AG),
       {"error: name '\"Pan \"\"integral\"\"\"' is in quotes, as a spreadsheet writes it: DataSend has no"
        " quoting, so the scale would get '\"Pan \"\"integral\"\"\"', not 'Pan \"integral\"'"}},
      {"quotes around a plain name", BX_W("1,1,1,\"Queso\",0,0,1/2/25,0,0,0,t\r\n"), Setting(L2),
       {"error: name '\"Queso\"' is in quotes"}},
      {"a quoted comma", BX_W("1,1,1,\"Pan, integral\",0,0,1/2/25,0,0,0,t\r\n"), Setting(AG),
       {"error: 12 values, at most 11 are read", "error: digitA 'integral\"' is not a number",
        "error: digitB '1/2/25' is not a number", "error: a value in quotes holds a comma"}},
      {"31 February", BX_W("1,1,1,n,0,0,31/02/2025,0,0,0,t\r\n"), Setting(AG),
       {"error: date '31/02/2025' is no day of the calendar: the scale would get '310225'"}},
      {"29 February of a common year", BX_W("1,1,1,n,0,0,29.02.25,0,0,0,t\r\n"), Setting(AG),
       {"error: date '29.02.25' is no day of the calendar"}},
      {"and of a leap year", BX_W("1,1,1,n,0,0,29/02/2024,0,0,0,t\r\n"), Setting(AG), {}},
      {"a spreadsheet's serial date", BX_W("1,1,1,n,0,0,45689,0,0,0,t\r\n"), Setting(L2),
       {"error: date '45689' is no day of the calendar as ddmmyy (a spreadsheet's serial number of a day?"
        " write it as dd/mm/yyyy): the scale would get '045689'"}},
      {"a six-digit code in AG under a group", BX_W("123456,1,1,n,0,0,1/2/25,0,0,0,t\r\n"), Setting(AG, group12),
       {"error: code '123456' has six digits, and the AG layout keeps five: positions 4-5 hold the group of"
        " [scale01] (Group=12), so the scale gets code 23456 (the register holds '223456')"}},
      {"five digits lose nothing", BX_W("12345,1,1,n,0,0,1/2/25,0,0,0,t\r\n"), Setting(AG, group12), {}},
      {"also when the group's last digit is the code's first", BX_W("123456,1,1,n,0,0,1/2/25,0,0,0,t\r\n"),
       Setting(AG, group1), {"error: code '123456' has six digits"}},
      {"no scale known, no group", BX_W("123456,1,1,n,0,0,1/2/25,0,0,0,t\r\n"), Setting(AG), {}},
      {"L2 keeps the group apart", BX_W("123456,1,1,n,0,0,1/2/25,0,0,0,t\r\n"), Setting(L2, group12), {}},
      {"an empty value", BX_W("1,,1.5,Pan,0,0,1/2/25,0,0,0,t\r\n"), Setting(AG),
       {"warning: 10 values of 11", "error: section '1.5' is not a number",
        "error: price 'Pan' is not a number", "error: number4 '1/2/25' is not a number",
        "error: digitC 't' is not a number",
        "error: value 2 (section) is empty: DataSend skips an empty value, so every value after it goes one"
        " column to the left (section gets what is meant for price); write 0 for a number"}},
      {"question marks for characters", BX_W("1,1,1,?? fresco,0,0,1/2/25,0,0,0,t\r\n"), Setting(AG),
       {"error: name '?? fresco' holds '?' in a row where a program that could not write a character put one:"
        " the scale would get '?? fresco'"}},
      {"one question mark is a question", BX_W("1,1,1,Pan?,0,0,1/2/25,0,0,0,t\r\n"), Setting(AG), {}},
      {"L2 characters outside the scale's table", BX_W("1,1,1,Caf\x00E9 \x82F9,0,0,1/2/25,0,0,0,t\r\n"), Setting(L2),
       {"warning: name 'Caf\xC3\xA9 \xE8\x8B\xB9' has characters that are not in the scale's table ('\xC3\xA9'):"
        " the L2 layout sends their own UTF-16 bytes, which the scale shows as other characters: the scale would"
        " get 'Caf\\xE9 \\x9D\\xF3'"}},
      {"hanzi and fullwidth punctuation are in it", BX_W("1,1,1,\x82F9\x679C\xFF08\x5927\xFF09,0,0,1/2/25,0,0,0,t\r\n"),
       Setting(L2), {}},
      {"the line end after the date", BX_W("1,1,1,n,0,0,1/2/25\r\n"), Setting(AG),
       {"warning: 7 values of 11", "error: date '1/2/25' is 1 February 2025, but the scale would get '010200'"}},
      {"more than two decimals", BX_W("1,1,1.155,n,0,0,1/2/25,0,0,0,t\r\n"), Setting(AG),
       {"warning: price '1.155' has more than two decimals; the register keeps hundredths: the scale would get"
        " '0000115'"}},
      {"a clean line stays clean", BX_W("1001,1,18.95,Queso manchego,0,250,01/02/2025,0,0,0,Oveja\r\n"),
       Setting(AG, group12), {}},
  };
  for (const LineCase& c : cases) {
    // Adds the row's description to any failure inside ExpectProblems, which would otherwise not
    // say which row it belongs to.
    SCOPED_TRACE(c.what);
    // A fresh list for each row, since problems left over from the row before would count as
    // unexpected ones.
    Problems problems;
    // The first argument is the place that the problem lines start with, the L:1 in the expected
    // texts.
    CheckItemsLine("L:1", c.line, c.setting, &problems);
    ExpectProblems(problems, c.problems);
  }
}

// A whole file rather than a line, for faults that show only when lines are compared or the raw
// bytes are seen. The bytes are a std::string, so they can hold NULs, provided the literal is
// given with its length.
struct FileCase {
  const char* what;
  std::string bytes;
  RegisterLayout layout;
  std::vector<std::string> problems;
};

// Turns a text into the bytes of a UTF-16 file, with the byte-order mark in front when `mark` is
// true. The configuration rows use it without the mark as well, to get a file whose encoding
// nothing announces.
std::string Utf16Le(const std::u16string& text, bool mark) {
  const std::vector<unsigned char> b = ItemsFileBytes(WideString(text.begin(), text.end()), mark);
  return std::string(b.begin(), b.end());
}

TEST(PlainCheck, FilesWhosePropertyShowsOnEveryLine) {
  const std::string good = "1001,1,18.95,Queso,0,250,01/02/2025,0,0,0,x\r\n";
  // Columns count from 1: nine characters stand before the NUL in 1002,1,18, so it is at column
  // 10. In the month-first file, 03/15/2025 settles the order because there is no month 15.
  // 02/01/2025 is then reported, as it would arrive as 2 January, while 03/03/2025 reads the same
  // both ways and gives nothing. A day such as 25/01/2025 settles the order the other way, and the
  // file passes.
  const FileCase cases[] = {
      {"a NUL in UTF-16", Utf16Le(std::u16string(u"1001,1,18.95,Pan,0,0,1/2/25,0,0,0,x\r\n1002,1,18\0.95,Pan,0,0,1/2/25,0,0,0,x\r\n", 74), true),
       AG, {"brontelixItems.txt:2: error: a NUL character at column 10: DataSend's reading of the line ends there"}},
      {"a NUL in UTF-8", "\xEF\xBB\xBF" + good + std::string("1002,1,2.5,Pa\0n,0,0,1/2/25,0,0,0,x\r\n", 36), AG,
       {"brontelixItems.txt:2: error: a NUL character at column 14"}},
      {"CR alone ends the lines", "1001,1,1,a,0,0,1/2/25,0,0,0,x\r1002,1,1,b,0,0,1/2/25,0,0,0,x\r", AG,
       {"brontelixItems.txt:1: error: the lines end with CR alone (2 of them), as old Mac programs write them"}},
      {"a DOS end-of-file mark", good + good + "\x1A", AG,
       {"brontelixItems.txt:3: error: the file ends with a DOS end-of-file mark (Ctrl-Z, character 1A)"}},
      {"separated by semicolons with decimal commas",
       "1001;1;18,95;Queso;0;250;01/02/2025;0;0;0;x\r\n1002;1;2,35;Pan;0;1;01/02/2025;0;0;0;y\r\n", AG,
       {"brontelixItems.txt:1: error: the values are separated by ';', not commas (2 lines): DataSend separates"
        " at commas only, so every such line goes wrong, and the prices have a decimal comma (line 1: '18,95');"
        " export the sheet as CSV with ',' between values and '.' in prices"}},
      {"separated by tabs", "1001\t1\t18.95\tQueso\t0\t250\t01/02/2025\t0\t0\t0\tx\r\n", AG,
       {"brontelixItems.txt:1: error: the values are separated by tabs, not commas (1 line)"}},
      {"a decimal comma", good + "1002,1,12,50,Pan,0,0,01/02/2025,0,0,0,x\r\n", AG,
       {"brontelixItems.txt: error: the prices are written with a decimal comma (line 2: '12,50')",
        "brontelixItems.txt:2: error: 12 values, at most 11 are read", "digitA 'Pan' is not a number",
        "digitB '01/02/2025' is not a number"}},
      {"a header row", "code,section,price,name,digitA,number4,date,digitB,number9,digitC,text\r\n" + good, AG,
       {"brontelixItems.txt:1: error: a header row ('code,section,price,name,...'): DataSend has none and sends"
        " it as an item of code 0; delete the line"}},
      {"month-first dates",
       "1,1,1,a,0,0,03/15/2025,0,0,0,x\r\n2,1,1,b,0,0,02/01/2025,0,0,0,x\r\n3,1,1,c,0,0,03/03/2025,0,0,0,x\r\n", AG,
       {"brontelixItems.txt:1: error: date '03/15/2025' is none of",
        "brontelixItems.txt:2: error: date '02/01/2025' is month-first, as the file writes its dates where that"
        " shows (line 1: '03/15/2025'): it means 1 February 2025, but the scale would get '020125' (2 January"
        " 2025); write dates as dd/mm/yyyy"}},
      {"day-first dates are not month-first", good + "2,1,1,b,0,0,25/01/2025,0,0,0,x\r\n", AG, {}},
      {"UTF-8 but for a byte", "1,1,1,Jam\xC3\xB3n,0,0,1/2/25,0,0,0,x\r\n2,1,1,Caf\xE9,0,0,1/2/25,0,0,0,x\r\n"
                               "3,1,1,n,0,0,1/2/25,0,0,0,x\r\n4,1,1,A\xC3\xB1o,0,0,1/2/25,0,0,0,x\r\n", AG,
       {"brontelixItems.txt:2: error: read in the ANSI code page: the file holds UTF-8 text, but this line has"
        " bytes that are not UTF-8; so the 2 other lines with UTF-8 text (1 and 4) would arrive garbled"}},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryItemsSource memory(std::vector<unsigned char>(c.bytes.begin(), c.bytes.end()), 5);
    Problems problems;
    // CheckItems fills in a count, which these rows do not look at; what they test is the list of
    // problems.
    int items = 0;
    CheckItems(memory.source(), c.layout, &problems, &items);
    ExpectProblems(problems, c.problems);
  }
}

// A double-byte code page in miniature: a byte past ASCII takes the next as its second half, and a
// lead byte before a comma is no character.
std::size_t PairingDecoder(const unsigned char* bytes, std::size_t count, WideChar* units,
                           std::size_t room, bool* undecodable) {
  // Counts the units written. The loop also ends when `room` is used up, so it cannot write past
  // the caller's buffer.
  std::size_t n = 0;
  for (std::size_t i = 0; i < count && n < room; ++i) {
    if (bytes[i] >= 0x80) {
      // The second half must be 0x40 or above. A comma is 0x2C, so a lead byte before one is
      // undecodable, as is a lead byte at the very end. The flag is set here but not cleared, so
      // its starting value is up to the caller.
      if (i + 1 >= count || bytes[i + 1] < 0x40) *undecodable = true;
      // Every pair becomes the same character, since the test looks at which lines are affected
      // and not at the text.
      units[n++] = 0x4E00;
      // A byte that cannot be a second half is left for the next turn. The comma after a stray
      // lead byte therefore still separates, and the line keeps its number of values.
      if (i + 1 < count && bytes[i + 1] >= 0x40) ++i;
    } else {
      units[n++] = bytes[i];
    }
  }
  return n;
}

TEST(PlainCheck, AnEightBitFileInAnotherCodePageSaysHowManyLinesItGarbles) {
  const std::string text = "1,1,1,Caf\xE9,0,0,1/2/25,0,0,0,x\r\n2,1,1,\xD6\xD0,0,0,1/2/25,0,0,0,x\r\n"
                           "3,1,1,n,0,0,1/2/25,0,0,0,x\r\n4,1,1,\xB9\xFB,0,0,1/2/25,0,0,0,x\r\n";
  MemoryItemsSource memory(std::vector<unsigned char>(text.begin(), text.end()));
  Problems problems;
  int items = 0;
  CheckItems(memory.source(PairingDecoder), L2, &problems, &items);
  ExpectProblems(problems, {"brontelixItems.txt:1: error: holds bytes that are no character in the ANSI code page;"
                            " the file is probably in another encoding: 2 other lines hold bytes past ASCII that"
                            " would arrive as other characters"});
}

// The bytes of a configuration file as stored, since the encoding and the mark are part of what is
// surveyed.
struct IniCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> problems;
};

TEST(PlainCheck, ConfigurationFilesWindowsReadsOtherwise) {
  // Names of sections and keys compare without regard to case, so [Scale01] and [SCALE01] clash,
  // and so do Group and "group = 34" with its blanks. A key repeated in another section or after a
  // semicolon is no repetition. The ANSI row passes because the byte E1 followed by an s is not
  // UTF-8, whereas C3 A1 is, and without a mark it draws the warning.
  const IniCase cases[] = {
      {"a section twice", "[config]\r\nscales=2\r\n[scale02]\r\nIpAddress=10.0.0.2\r\n[scale02]\r\nGroup=3\r\n",
       {"brontelixScales.ini:[scale02]: error: the section is written twice (lines 3 and 5): Windows reads only"
        " the first"}},
      {"in another case", "[Scale01]\r\nGroup=1\r\n[SCALE01]\r\nGroup=2\r\n",
       {"brontelixScales.ini:[SCALE01]: error: the section is written twice (lines 1 and 3)"}},
      {"a key twice", "[config]\r\nscales=1\r\n[scale01]\r\nGroup=12\r\nIpAddress=10.0.0.1\r\ngroup = 34\r\n",
       {"brontelixScales.ini:[scale01] group: warning: written twice in the section (lines 4 and 6): Windows uses"
        " the first, '12', and never reads '34'"}},
      {"the same key in two sections", "[scale01]\r\nGroup=1\r\n; Group=5\r\n[scale02]\r\nGroup=2\r\n", {}},
      {"UTF-16 without its mark", Utf16Le(u"[config]\r\nscales=1\r\n", false),
       {"brontelixScales.ini: error: is saved as UTF-16 without its byte-order mark: Windows reads such a file as"
        " 8-bit text"}},
      {"UTF-16 with its mark", Utf16Le(u"[config]\r\nscales=1\r\n[scale01]\r\nModel=B\u00E1scula\r\n", true), {}},
      {"UTF-8 without its mark", "[scale01]\r\nModel=B\xC3\xA1scula\r\nIpAddress=10.0.0.1\r\n",
       {"brontelixScales.ini:[scale01] Model: warning: the value 'B\xC3\xA1scula' is UTF-8 in a file without the"
        " UTF-8 byte-order mark"}},
      {"UTF-8 with its mark", "\xEF\xBB\xBF[scale01]\r\nModel=B\xC3\xA1scula\r\n", {}},
      {"ANSI", "[scale01]\r\nModel=B\xE1scula\r\n", {}},
  };
  for (const IniCase& c : cases) {
    SCOPED_TRACE(c.what);
    Problems problems;
    // Works on the bytes alone, so no file is written and nothing depends on how the machine's own
    // INI functions read it.
    SurveyIniBytes(c.bytes, &problems);
    ExpectProblems(problems, c.problems);
  }
}

}  // namespace
