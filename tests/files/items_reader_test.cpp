// The items file as the reader sees it: lines, columns, caps, the text block, the odd files.
#include "files/items_reader.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tests/files/memory_items_source.h"
#include "tests/files/wide_show.h"

namespace {

// What one read handed out, released at the end of the test.
struct ReadResult {
  // Starts at -1, which no case expects, so a result that was never filled cannot pass for an
  // empty file.
  int count = -1;
  _Item* items = nullptr;
  WideChar* texts = nullptr;
  ReadResult() = default;
  // The destructor releases the arrays, so a copy would release them twice.
  ReadResult(const ReadResult&) = delete;
  ReadResult& operator=(const ReadResult&) = delete;
  ~ReadResult() { ItemsRelease(items, texts); }
};

// Fills a result that the caller owns, since ReadResult can be neither copied nor moved. The
// source is gone when this returns; the arrays stay valid until the result is destroyed.
void Read(std::vector<unsigned char> bytes, ReadResult* result, std::size_t chunk = 4096) {
  MemoryItemsSource memory(std::move(bytes), chunk);
  result->count = ItemsRead(memory.source(), &result->items, &result->texts);
}

void Read(const WideString& text, ReadResult* result) { Read(ItemsFileBytes(text), result); }

// Item k's texts start k whole blocks into the shared array; the name, date and text lie at fixed
// offsets from there.
const WideChar* ItemTexts(const ReadResult& r, int k) { return r.texts + k * kItemBlockUnits; }

// Both lines have all eleven values, and the second has a negative code and section, so each field
// can be checked with a value of its own.
const WideChar kTwoLines[] =
    BX_W("101,2,3.75,Apples,4,5,2024-06-30,6,7,8,Fresh from the farm\r\n")
    BX_W("-202,-3,0.5,Pears,9,10,01/02/2025,11,12,13,Ripe\r\n");

void ExpectTwoFullItems(const ReadResult& r) {
  // A failed ASSERT leaves only this helper, before items that may not exist are touched; the
  // calling test carries on.
  ASSERT_EQ(r.count, 2);
  const _Item& a = r.items[0];
  EXPECT_EQ(a.code, 101);
  EXPECT_EQ(a.section, 2);
  EXPECT_DOUBLE_EQ(a.price, 3.75);
  EXPECT_EQ(Show(a.name), "Apples");
  EXPECT_EQ(a.digitA, 4);
  EXPECT_EQ(a.number4, 5);
  EXPECT_EQ(Show(a.date), "2024-06-30");
  EXPECT_EQ(a.digitB, 6);
  EXPECT_EQ(a.number9, 7);
  EXPECT_EQ(a.digitC, 8);
  EXPECT_EQ(Show(a.text), "Fresh from the farm");
  const _Item& b = r.items[1];
  EXPECT_EQ(b.code, -202);
  EXPECT_EQ(b.section, -3);
  EXPECT_DOUBLE_EQ(b.price, 0.5);
  EXPECT_EQ(Show(b.name), "Pears");
  EXPECT_EQ(b.digitA, 9);
  EXPECT_EQ(b.number4, 10);
  EXPECT_EQ(Show(b.date), "01/02/2025");
  EXPECT_EQ(b.digitB, 11);
  EXPECT_EQ(b.number9, 12);
  EXPECT_EQ(b.digitC, 13);
  EXPECT_EQ(Show(b.text), "Ripe");
  // The texts sit at their fixed places in each item's part of the block.
  for (int k = 0; k < 2; ++k) {
    // Compares addresses, not characters: the pointers must lead into this item's own block.
    EXPECT_EQ(r.items[k].name, ItemTexts(r, k) + kItemNameAt) << "item " << k;
    EXPECT_EQ(r.items[k].date, ItemTexts(r, k) + kItemDateAt) << "item " << k;
    EXPECT_EQ(r.items[k].text, ItemTexts(r, k) + kItemTextAt) << "item " << k;
  }
}

TEST(ItemsRead, TwoFullLines) {
  ReadResult r;
  Read(kTwoLines, &r);
  ExpectTwoFullItems(r);
}

TEST(ItemsRead, CharactersSplitAcrossReadsAreJoined) {
  // Odd sizes end a read between the two bytes of a character. With 3, the first read brings the
  // mark and half of the first digit. 4095 is larger than the whole file.
  for (std::size_t chunk : {1, 3, 5, 7, 4095}) {
    SCOPED_TRACE("chunk " + std::to_string(chunk));
    ReadResult r;
    Read(ItemsFileBytes(kTwoLines), &r, chunk);
    ExpectTwoFullItems(r);
  }
}

TEST(ItemsRead, TextsAreCutToTheirAreas) {
  // The areas hold 36, 10 and 1024 characters. The line has 1172 with its CR LF, which is below
  // the 1199 a line may have, so the cuts come from the columns and not from the line buffer.
  const WideString name40(40, 'N'), date12(BX_W("2024-06-30XY")), text1100(1100, 'T');
  ReadResult r;
  Read(BX_W("1,2,3,") + name40 + BX_W(",4,5,") + date12 + BX_W(",6,7,8,") + text1100 +
           BX_W("\r\n"),
       &r);
  ASSERT_EQ(r.count, 1);
  EXPECT_EQ(Show(r.items[0].name), std::string(36, 'N'));
  EXPECT_EQ(Show(r.items[0].date), "2024-06-30");
  EXPECT_EQ(Show(r.items[0].text), std::string(1024, 'T'));
}

// Each row is one line; the expected item lists its fields with "(null)" for a missing text.
struct LineCase {
  const char* what;
  const WideChar* line;
  int code, section;
  double price;
  // Texts are given as Show prints them, with line ends spelled out as \r and \n.
  const char* name;
  int digitA, number4;
  const char* date;
  int digitB, number9, digitC;
  const char* text;
};

// Values are assigned by position after runs of commas collapse. In the first row 12.5 therefore
// becomes the section (12), "Apple" the price (0), "1" the name and "2024-01-01" number4 (2024),
// which leaves no eleventh value for the text. Only the text column is cut at a CR; a name or date
// that comes last keeps its line end.
const LineCase kLineCases[] = {
    {"empty section shifts the later values left",
     BX_W("5,,12.5,Apple,1,2,2024-01-01,3,4,5,txt\r\n"),
     5, 12, 0.0, "1", 2, 2024, "3", 4, 5, 0, "(null)"},
    {"values past the eleventh are ignored",
     BX_W("1,2,3,n,4,5,d,6,7,8,t,extra,more\r\n"),
     1, 2, 3.0, "n", 4, 5, "d", 6, 7, 8, "t"},
    {"a comma ends the text",
     BX_W("1,2,3,n,4,5,d,6,7,8,hello, world\r\n"),
     1, 2, 3.0, "n", 4, 5, "d", 6, 7, 8, "hello"},
    {"LF alone stays with the text",
     BX_W("1,2,3,n,4,5,d,6,7,8,t\n"),
     1, 2, 3.0, "n", 4, 5, "d", 6, 7, 8, "t\\n"},
    {"the text is cut at its first CR",
     BX_W("1,2,3,n,4,5,d,6,7,8,a\rb\r\n"),
     1, 2, 3.0, "n", 4, 5, "d", 6, 7, 8, "a"},
    {"a name as last value keeps the line end",
     BX_W("1,2,3.5,Name\r\n"),
     1, 2, 3.5, "Name\\r\\n", 0, 0, "(null)", 0, 0, 0, "(null)"},
    {"a date as last value keeps the line end",
     BX_W("1,2,3,n,4,5,2024\r\n"),
     1, 2, 3.0, "n", 4, 5, "2024\\r\\n", 0, 0, 0, "(null)"},
    {"numbers stop at the line end",
     BX_W("7,8,9.5\r\n"),
     7, 8, 9.5, "(null)", 0, 0, "(null)", 0, 0, 0, "(null)"},
    {"leading commas and runs of commas are one separator",
     BX_W(",,,9,,,8,,,\r\n"),
     9, 8, 0.0, "(null)", 0, 0, "(null)", 0, 0, 0, "(null)"},
    {"a line without its line end",
     BX_W("3,4,5,n,6,7,d,8,9,10,t"),
     3, 4, 5.0, "n", 6, 7, "d", 8, 9, 10, "t"},
    {"integer columns take the digits of other scripts",
     BX_W("\xFF11\xFF12,\x0663,1,n,\x0966\x0967,-\xFF15,d,\x0E59,+\x06F7,\x0662\x0660,t\r\n"),
     12, 3, 1.0, "n", 1, -5, "d", 9, 7, 20, "t"},
    {"prices with exponents and junk",
     BX_W("1,2,1.5e2kg,n\r\n"),
     1, 2, 150.0, "n\\r\\n", 0, 0, "(null)", 0, 0, 0, "(null)"},
    {"an empty text takes the line end",
     BX_W("1,2,3,n,4,5,d,6,7,8,\r\n"),
     1, 2, 3.0, "n", 4, 5, "d", 6, 7, 8, ""},
};

TEST(ItemsRead, OneLineBecomesOneItem) {
  for (const LineCase& c : kLineCases) {
    // Names the row in each failure, since the checks below are shared by all rows.
    SCOPED_TRACE(std::string(c.what) + ": " + Show(c.line));
    ReadResult r;
    Read(c.line, &r);
    ASSERT_EQ(r.count, 1);
    const _Item& item = r.items[0];
    EXPECT_EQ(item.code, c.code);
    EXPECT_EQ(item.section, c.section);
    EXPECT_DOUBLE_EQ(item.price, c.price);
    EXPECT_EQ(Show(item.name), c.name);
    EXPECT_EQ(item.digitA, c.digitA);
    EXPECT_EQ(item.number4, c.number4);
    EXPECT_EQ(Show(item.date), c.date);
    EXPECT_EQ(item.digitB, c.digitB);
    EXPECT_EQ(item.number9, c.number9);
    EXPECT_EQ(item.digitC, c.digitC);
    EXPECT_EQ(Show(item.text), c.text);
  }
}

TEST(ItemsRead, AZeroCharacterEndsTheValuesOfItsLine) {
  ReadResult r;
  // The length is given because the literal would otherwise end at its zero character; the 18
  // units include both lines.
  Read(WideString(BX_W("1,2,3,ab\0cd,4\r\n9\r\n"), 18), &r);
  ASSERT_EQ(r.count, 2);
  EXPECT_EQ(Show(r.items[0].name), "ab");
  // The "4" comes after the zero character, so the fifth value is missing and reads as 0.
  EXPECT_EQ(r.items[0].digitA, 0);
  EXPECT_EQ(r.items[1].code, 9);
}

TEST(ItemsRead, ALastLineWithoutLineEndCountsLikeAnyOther) {
  ReadResult r;
  Read(BX_W("1,a\r\n2,b\r\n3,c"), &r);
  ASSERT_EQ(r.count, 3);
  EXPECT_EQ(r.items[2].code, 3);
  // "c" is not a number, so the section is 0; the line still counts.
  EXPECT_EQ(r.items[2].section, 0);
}

TEST(ItemsRead, WithoutTheMarkNothingIsLost) {
  ReadResult r;
  // There is no mark to skip, so the first two bytes are already the digit 1. Dropping them would
  // turn code 12 into 2.
  Read(ItemsFileBytes(BX_W("12,3\r\n45,6\r\n"), false), &r);
  ASSERT_EQ(r.count, 2);
  EXPECT_EQ(r.items[0].code, 12);
  EXPECT_EQ(r.items[0].section, 3);
  EXPECT_EQ(r.items[1].code, 45);
}

TEST(ItemsRead, BlankLinesAreNoItems) {
  ReadResult r;
  // Lines whose values are nothing but spaces, tabs or line ends are skipped, wherever they stand.
  // Six of the eight lines here are of that kind, including the last, which has no line end.
  Read(BX_W("\r\n1,a\r\n\r\n  , ,\t\r\n\n2,b\r\n\r\n ,"), &r);
  ASSERT_EQ(r.count, 2);
  EXPECT_EQ(r.items[0].code, 1);
  EXPECT_EQ(r.items[1].code, 2);
  EXPECT_EQ(r.items[1].section, 0);
  // The line "1,a" has only two values, so there is no name and its pointer stays null.
  EXPECT_EQ(r.items[0].name, nullptr);
  for (const WideChar* blank : {BX_W("\r\n"), BX_W("\n"), BX_W(" ,\t,\r\n\r\n")}) {
    ReadResult only;
    Read(blank, &only);
    EXPECT_EQ(only.count, 0) << Show(blank);
    // Finding no items is not a failure: the array is still handed out.
    EXPECT_NE(only.items, nullptr) << Show(blank);
  }
}

TEST(ItemsRead, EmptyFilesGiveNoItemsButBothArrays) {
  // In the last case the byte after the mark is half a character and gives no text.
  const struct {
    const char* what;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {"no bytes", {}},
      {"only the UTF-16 BE mark", {0xFE, 0xFF}},
      {"only the UTF-8 mark", {0xEF, 0xBB, 0xBF}},
      {"only the mark", {0xFF, 0xFE}},
      {"the mark and an odd byte", {0xFF, 0xFE, '1'}},
  };
  for (const auto& c : cases) {
    ReadResult r;
    Read(c.bytes, &r);
    EXPECT_EQ(r.count, 0) << c.what;
    EXPECT_NE(r.items, nullptr) << c.what;
    EXPECT_NE(r.texts, nullptr) << c.what;
  }
}

TEST(ItemsRead, AnOddLastByteIsDropped) {
  std::vector<unsigned char> bytes = ItemsFileBytes(BX_W("7,8"));
  // The byte 0x39 has no second half. If it were taken as a character, the section would be 89 and
  // not 8.
  bytes.push_back('9');
  ReadResult r;
  Read(bytes, &r);
  ASSERT_EQ(r.count, 1);
  EXPECT_EQ(r.items[0].section, 8);
}

TEST(ItemsRead, ALineWithoutAnyValueMakesTheResultZero) {
  // These lines have no value at all, which is different from a blank line: there, a space or the
  // line end itself counts as a value. A line of commas qualifies only without a line end, hence
  // its place at the end of the file. The length 15 carries the text past its zero character.
  const struct {
    const char* what;
    WideString text;
  } cases[] = {
      {"only commas, last line", BX_W("1,a\r\n,,,")},
      {"a line starting with a zero character", WideString(BX_W("1,a\r\n\0,5\r\n7,c\r\n"), 15)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReadResult r;
    Read(c.text, &r);
    // The count is 0 although items were filled in, so a caller that goes by the count sees none
    // of them.
    EXPECT_EQ(r.count, 0);
    ASSERT_NE(r.items, nullptr);
    ASSERT_NE(r.texts, nullptr);
    // The arrays are filled from the other lines all the same.
    EXPECT_EQ(r.items[0].code, 1);
  }
  // The valueless line takes no slot: the line after it fills the next one, the last stays empty.
  ReadResult r;
  Read(WideString(BX_W("1,a\r\n\0,5\r\n7,c\r\n"), 15), &r);
  ASSERT_NE(r.items, nullptr);
  EXPECT_EQ(r.items[1].code, 7);
  // Three lines were counted but only two filled a slot, so the third slot exists and is still
  // empty.
  EXPECT_EQ(r.items[2].code, 0);
  EXPECT_EQ(r.items[2].name, nullptr);
}

TEST(ItemsRead, AnOverlongLineIsOneItem) {
  // Lengths around the buffer's 1199 characters, followed by the line end and one more item.
  for (std::size_t length : {1196, 1197, 1198, 1199, 1200, 1500, 5000}) {
    SCOPED_TRACE("line of " + std::to_string(length) + " characters and CR LF");
    WideString line = BX_W("4,5,6,n,7,8,d,9,10,11,");
    // The first ten values take 22 characters, so even the shortest line has 1174 for the text,
    // more than the 1024 it keeps.
    line += WideString(length - line.size(), 'x');
    ReadResult r;
    Read(line + BX_W("\r\n42,43\r\n"), &r);
    ASSERT_EQ(r.count, 2);
    EXPECT_EQ(r.items[0].code, 4);
    EXPECT_EQ(r.items[0].digitC, 11);
    EXPECT_EQ(WideLength(r.items[0].text), 1024u);
    EXPECT_EQ(r.items[1].code, 42);
    EXPECT_EQ(r.items[1].section, 43);
  }
  // Values past the buffer are dropped with the rest of their line, never read as items.
  ReadResult r;
  // The buffer ends inside the run of x, so the first line has one value, which is not a number
  // and reads as 0. On the second line it ends among the commas, so the 8 is read and both 9s are
  // dropped.
  Read(WideString(1300, 'x') + BX_W(",1,2,3\r\n8") + WideString(1300, ',') +
           BX_W("9,9\r\n5"),
       &r);
  ASSERT_EQ(r.count, 3);
  EXPECT_EQ(r.items[0].code, 0);
  EXPECT_EQ(r.items[0].section, 0);
  EXPECT_EQ(r.items[1].code, 8);
  EXPECT_EQ(r.items[1].section, 0);
  EXPECT_EQ(r.items[2].code, 5);
}

TEST(ItemsRead, ASourceThatFailsOnAnyPassGivesNothing) {
  // Rewound once to learn the encoding, once to count, once to parse.
  MemoryItemsSource whole(ItemsFileBytes(kTwoLines));
  _Item* items = nullptr;
  WideChar* texts = nullptr;
  EXPECT_EQ(ItemsRead(whole.source(), &items, &texts), 2);
  ItemsRelease(items, texts);
  // Shows that a full read makes three passes, so the loop below breaks each of them once.
  ASSERT_EQ(whole.rewinds(), 3);
  for (int pass = 1; pass <= 3; ++pass) {
    SCOPED_TRACE("reads fail from pass " + std::to_string(pass));
    MemoryItemsSource failing(ItemsFileBytes(kTwoLines));
    // Reads also fail on the passes after this one. With 3, the encoding and the count are already
    // known when parsing fails, and the arrays must still not be handed out.
    failing.FailFromRewind(pass);
    // Start values other than null show that the failed read resets both pointers.
    items = reinterpret_cast<_Item*>(1);
    texts = reinterpret_cast<WideChar*>(1);
    EXPECT_EQ(ItemsRead(failing.source(), &items, &texts), 0);
    EXPECT_EQ(items, nullptr);
    EXPECT_EQ(texts, nullptr);
  }
}

TEST(ItemsRead, ASourceThatCannotStartOverIsNotRead) {
  // The last argument lets the first rewind succeed and refuses any later one.
  MemoryItemsSource memory(ItemsFileBytes(kTwoLines), 4096, false);
  _Item* items = reinterpret_cast<_Item*>(1);
  WideChar* texts = reinterpret_cast<WideChar*>(1);
  EXPECT_EQ(ItemsRead(memory.source(), &items, &texts), 0);
  EXPECT_EQ(items, nullptr);
  EXPECT_EQ(texts, nullptr);
  // Refused rewinds are not counted, so the 1 is the rewind for detecting the encoding.
  EXPECT_EQ(memory.rewinds(), 1);
}

}  // namespace
