// The L2 and AG registers: whole registers written out from the layout tables, each field's
// position and cutting, the name rules of both layouts, and the choice of layout by code page.
#include "encoding/register_layouts.h"

#include <gtest/gtest.h>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "tests/encoding/test_text.h"

namespace {

// Builds registers from small hand-filled items and compares them byte for byte with expected
// strings of 130 characters. BaseItem supplies an ordinary item; the tests change copies of it or
// fill an item from zero, pass it to the L2 or AG maker, and read the result back as a string of
// the whole data array, zero bytes included. The whole-register tests spell out each byte, while
// the field test relies on a BaseItem register as its baseline and replaces only the bytes one
// change should touch. The last test ties code pages to layouts and the common entry point to the
// two makers.
std::string Data(const _Register& r) { return std::string(r.data, sizeof r.data); }

// With Zeros below, this keeps the expected strings readable: each run stands as a width that can
// be added up to 130.
std::string Spaces(std::size_t n) { return std::string(n, ' '); }
std::string Zeros(std::size_t n) { return std::string(n, '0'); }

// An ordinary item whose every field is visible in both layouts.
_Item BaseItem() {
  // The item holds only pointers to its texts, so these arrays are static to outlive the return.
  // Each item made here points at the same arrays: a test that wants another text sets the pointer
  // and leaves the characters alone.
  static WideChar name[] = BX_W("Pan");
  static WideChar date[] = BX_W("01/02/2011");
  static WideChar text[] = BX_W("carried only");
  _Item item{};
  item.code = 123;
  item.section = 4;
  item.price = 12.5;
  item.name = name;
  item.digitA = 1;
  item.number4 = 250;
  item.date = date;
  item.digitB = 2;
  item.number9 = 987654321;
  item.digitC = 3;
  // Neither layout is expected to show this text; the field test changes it and requires both
  // registers to stay as they were.
  item.text = text;
  return item;
}

struct WholeCase {
  const char* what;
  _Item item;
  // A reference, so the string must outlive the row. The callers pass named locals that last until
  // the test ends.
  const std::string& expected;  // all 130 bytes
};

// Each row's item written by `make`: the whole register as expected, the status 0.
void ExpectWholeRegisters(_Register (*make)(_Item), std::initializer_list<WholeCase> cases) {
  for (const WholeCase& row : cases) {
    // Checks the expectation itself first, so that a miscounted run of blanks or zeros is reported
    // as a wrong length and not as a wrong register. A failure here leaves this helper at once and
    // skips the remaining rows.
    ASSERT_EQ(row.expected.size(), 130u) << row.what;
    _Register r = make(row.item);
    // Compared as hex because the name field can hold zero bytes and bytes above 0x7F, which would
    // not read well in a failure message.
    EXPECT_EQ(Hex(Data(r)), Hex(row.expected)) << row.what;
    EXPECT_EQ(r.status, 0) << row.what;
  }
}

TEST(MakeRegisterL2, WholeRegisters) {
  WideChar chinese[] = BX_W("\u4e2d\u56fd A");  // 中国 A
  _Item a = BaseItem();
  a.name = chinese;
  // The name takes two bytes for each hanzi and one for each ASCII character: 2 + 2 + 1 + 1 = 6
  // bytes, and 30 spaces fill the field to 36. The price 12.5 arrives as 1250 hundredths in eight
  // digits.
  const std::string expectedA = std::string("00") + "L2" + "00" + "M" +
                                "000123" +                          // code
                                "004" +                             // section
                                "\xAA\xC8\x94\x9E A" + Spaces(30) + // name
                                Zeros(12) +
                                "987654321" +                       // number9
                                "1" +                               // digitA
                                "010211" +                          // date
                                "0250" +                            // number4
                                "00" + "2" + "0" +                  // digitB between fixed zeros
                                "00001250" +                        // price
                                Zeros(25) + "3" + Zeros(8);         // digitC
  // Every number too long or negative, the name full, the date missing.
  std::vector<WideChar> full = Repeated(0x4E2D, 19);
  // Starts from zero instead of BaseItem, so each field that matters is set below; the name has 19
  // hanzi, one more than the field can take.
  _Item b{};
  b.code = -1;
  b.section = 1000;
  b.price = 30000000;
  b.name = full.data();
  b.digitA = -3;
  b.number4 = 12345;
  b.date = nullptr;
  b.digitB = 10;
  b.number9 = -1;
  b.digitC = -1;
  std::string zhong18;
  // Eighteen characters of two bytes fill the 36 bytes exactly, so the nineteenth leaves no trace.
  for (int i = 0; i < 18; ++i) zhong18 += "\xAA\xC8";
  // Numbers keep their leading characters when too long. Code -1 is printed unsigned, 4294967295,
  // and gives 429496; 12345 gives 1234. The price 30000000 would be 3000000000 hundredths, more
  // than an int holds, and reads as the smallest int, -2147483648, cut to eight characters.
  const std::string expectedB = std::string("00L200M") + "429496" + "100" + zhong18 + Zeros(12) +
                                "-00000001" + "-" + "000000" + "1234" + "00" + "1" + "0" +
                                "-2147483" + Zeros(25) + "-" + Zeros(8);
  // A name that leaves a zero byte in the field, which stays where it is; no name at all.
  std::vector<WideChar> spaced = Repeated(0x4E2D, 18);
  // One unit in front of 18 hanzi makes 38 bytes, so the last hanzi falls outside the field.
  spaced.insert(spaced.begin(), 0x3000);
  _Item c = BaseItem();
  c.name = spaced.data();
  c.price = 1.15;
  c.date = const_cast<WideChar*>(BX_W("31.12.99"));
  // The explicit length 2 is needed because the first byte is zero and would otherwise end the
  // string. Those two bytes leave 34 for the hanzi, which is 17 of them.
  const std::string expectedC = std::string("00L200M") + "000123" + "004" +
                                std::string("\x00\x30", 2) + zhong18.substr(0, 34) + Zeros(12) +
                                "987654321" + "1" + "311299" + "0250" + "0020" + "00000115" +
                                Zeros(25) + "3" + Zeros(8);
  _Item d = BaseItem();
  d.name = nullptr;
  // Takes the ordinary register and blanks only positions 16 to 51, so a null name must not shift
  // or alter anything around the field.
  const std::string expectedD = expectedA.substr(0, 16) + Spaces(36) + expectedA.substr(52);

  ExpectWholeRegisters(MakeRegisterL2, {{"ordinary", a, expectedA}, {"overlong", b, expectedB},
                                        {"zero byte", c, expectedC}, {"null name", d, expectedD}});
}

TEST(MakeRegisterAG, WholeRegisters) {
  // Differs from L2 in more than the mark: the price follows the section and has seven digits, the
  // name has 20 bytes, and number9 and digitC have no place.
  const std::string expectedA = std::string("00") + "AG" + "M" +
                                "000123" +                // code
                                "004" +                   // section
                                "0001250" +               // price
                                "Pan" + Spaces(17) +      // name
                                Spaces(20) +
                                "1" +                     // digitA
                                "0250" +                  // number4
                                Zeros(13) +
                                "010211" +                // date
                                Zeros(29) +
                                "2" +                     // digitB
                                Zeros(15);
  WideChar queso[] = BX_W("Queso manchego curado");
  _Item b{};
  b.code = 1234567;
  b.section = -1;
  b.price = -1.23;
  b.name = queso;
  b.digitA = 12;
  b.number4 = -1;
  b.date = const_cast<WideChar*>(BX_W("1/2/2011 "));
  b.digitB = -7;
  // These two values differ from zero on purpose: the expected string has no trace of them.
  b.number9 = 5;
  b.digitC = 6;
  // The name has 21 characters and loses its last one. The blank after the date matters: the last
  // pair is expected to be 01, whereas the same year without a blank gives 11 in the ordinary row.
  const std::string expectedB = std::string("00AGM") + "123456" + "429" + "-000123" +
                                "Queso manchego curad" + Spaces(20) + "1" + "-001" + Zeros(13) +
                                "010201" + Zeros(29) + "-" + Zeros(15);
  // Chinese text narrows to its low bytes; no texts at all.
  WideChar chinese[] = BX_W("\u4e2d\u56fd");
  _Item c = BaseItem();
  c.name = chinese;
  c.price = 1234567.89;
  // U+4E2D keeps only 0x2D, the minus sign, and U+56FD only 0xFD. The price gives 123456789
  // hundredths, of which the first seven digits stay.
  const std::string expectedC = std::string("00AGM") + "000123" + "004" + "1234567" + "-\xFD" +
                                Spaces(38) + "1" + "0250" + Zeros(13) + "010211" + Zeros(29) +
                                "2" + Zeros(15);
  _Item d = BaseItem();
  d.name = nullptr;
  d.date = nullptr;
  // Forty spaces are the 20 of the empty name field and the 20 fixed ones after it; a null date
  // gives six zeros.
  const std::string expectedD = expectedA.substr(0, 21) + Spaces(40) + "1" + "0250" + Zeros(13) +
                                "000000" + Zeros(29) + "2" + Zeros(15);

  ExpectWholeRegisters(MakeRegisterAG, {{"ordinary", BaseItem(), expectedA}, {"overlong", b, expectedB},
                                        {"chinese", c, expectedC}, {"null texts", d, expectedD}});
}

// One field changed from BaseItem: where it lands in each layout and what it reads there.
// A null expectation means the layout does not carry the field: its register stays as for BaseItem.
struct FieldCase {
  const char* what;
  void (*set)(_Item&);
  // Counted from 0 in the 130 bytes. It is not used when the expectation beside it is null, and
  // the rows then put 0 here.
  std::size_t l2At;
  const char* l2;
  std::size_t agAt;
  const char* ag;
};

TEST(RegisterFields, PositionsAndCutting) {
  // Prices are cut to hundredths, not rounded: 1.159 gives 115. Yet 1.15 must give 115 too,
  // although 1.15 * 100.0 in double lies just below 115 and a plain cut would yield 114. NaN and
  // prices out of range read as the smallest int, and -0.005 gives plain zeros without a minus
  // sign.
  const FieldCase cases[] = {
      {"price 12.5", [](_Item& i) { i.price = 12.5; }, 88, "00001250", 14, "0001250"},
      {"price 1.15", [](_Item& i) { i.price = 1.15; }, 88, "00000115", 14, "0000115"},
      {"price 19.99", [](_Item& i) { i.price = 19.99; }, 88, "00001999", 14, "0001999"},
      {"price 0.29", [](_Item& i) { i.price = 0.29; }, 88, "00000029", 14, "0000029"},
      {"price -1.15", [](_Item& i) { i.price = -1.15; }, 88, "-0000115", 14, "-000115"},
      {"price 1.159", [](_Item& i) { i.price = 1.159; }, 88, "00000115", 14, "0000115"},
      {"price 19.995", [](_Item& i) { i.price = 19.995; }, 88, "00001999", 14, "0001999"},
      {"price -1.23", [](_Item& i) { i.price = -1.23; }, 88, "-0000123", 14, "-000123"},
      {"price 1234567.89", [](_Item& i) { i.price = 1234567.89; }, 88, "12345678", 14, "1234567"},
      {"price 30000000", [](_Item& i) { i.price = 30000000; }, 88, "-2147483", 14, "-214748"},
      {"price NaN", [](_Item& i) { i.price = std::nan(""); }, 88, "-2147483", 14, "-214748"},
      {"price -0.005", [](_Item& i) { i.price = -0.005; }, 88, "00000000", 14, "0000000"},
      {"code 42", [](_Item& i) { i.code = 42; }, 7, "000042", 5, "000042"},
      {"code 1234567", [](_Item& i) { i.code = 1234567; }, 7, "123456", 5, "123456"},
      {"code -1", [](_Item& i) { i.code = -1; }, 7, "429496", 5, "429496"},
      {"section 7", [](_Item& i) { i.section = 7; }, 13, "007", 11, "007"},
      {"section 1000", [](_Item& i) { i.section = 1000; }, 13, "100", 11, "100"},
      {"section -1", [](_Item& i) { i.section = -1; }, 13, "429", 11, "429"},
      {"digitA 12", [](_Item& i) { i.digitA = 12; }, 73, "1", 61, "1"},
      {"digitA -3", [](_Item& i) { i.digitA = -3; }, 73, "-", 61, "-"},
      {"number4 -1", [](_Item& i) { i.number4 = -1; }, 80, "-001", 62, "-001"},
      {"number4 12345", [](_Item& i) { i.number4 = 12345; }, 80, "1234", 62, "1234"},
      {"digitB 10", [](_Item& i) { i.digitB = 10; }, 86, "1", 114, "1"},
      {"digitB -1", [](_Item& i) { i.digitB = -1; }, 86, "-", 114, "-"},
      {"number9 -1", [](_Item& i) { i.number9 = -1; }, 64, "-00000001", 0, nullptr},
      {"number9 1234567890", [](_Item& i) { i.number9 = 1234567890; }, 64, "123456789", 0, nullptr},
      {"digitC -1", [](_Item& i) { i.digitC = -1; }, 121, "-", 0, nullptr},
      {"digitC 25", [](_Item& i) { i.digitC = 25; }, 121, "2", 0, nullptr},
      {"text", [](_Item& i) { i.text = const_cast<WideChar*>(BX_W("12345")); }, 0, nullptr, 0, nullptr},
      {"date", [](_Item& i) { i.date = const_cast<WideChar*>(BX_W("31/12/99")); }, 74, "311299", 79, "311299"},
  };
  // The baseline comes from the makers themselves, so this test shows only what a change does; the
  // ordinary rows of the whole-register tests pin the baseline's AG bytes, and nearly all of its
  // L2 bytes.
  const std::string baseL2 = Data(MakeRegisterL2(BaseItem()));
  const std::string baseAG = Data(MakeRegisterAG(BaseItem()));
  for (const FieldCase& c : cases) {
    _Item item = BaseItem();
    c.set(item);
    std::string l2 = baseL2, ag = baseAG;
    // Replaces exactly as many characters as the expectation has, so the length stays 130.
    // Comparing the whole register afterwards also catches a change that spills into a
    // neighbouring field.
    if (c.l2) l2.replace(c.l2At, std::string(c.l2).size(), c.l2);
    if (c.ag) ag.replace(c.agAt, std::string(c.ag).size(), c.ag);
    EXPECT_EQ(Data(MakeRegisterL2(item)), l2) << c.what << " (L2)";
    EXPECT_EQ(Data(MakeRegisterAG(item)), ag) << c.what << " (AG)";
  }
}

TEST(MakeRegisterAG, NameField) {
  const struct {
    std::vector<WideChar> name;
    // Covers the 20 bytes of the name and the 20 fixed spaces behind it, so a name running past
    // its field would show. U+4E00 has a low byte of zero and ends the name, dropping the x after
    // it; the percent signs must come through as plain characters.
    std::string area;  // positions 21-60
  } cases[] = {
      {WideOf({'Q', 'u', 'e', 's', 'o', ' ', 'm', 'a', 'n', 'c', 'h', 'e', 'g', 'o', ' ', 'c', 'u',
               'r', 'a', 'd', 'o'}),
       "Queso manchego curad" + Spaces(20)},
      {WideOf({'P', 'a', 'n'}), "Pan" + Spaces(37)},
      {WideOf({'P', 'a', 'n', ' ', 0x4E00, 'x'}), "Pan " + Spaces(36)},
      {WideOf({}), Spaces(40)},
      {WideOf({'A', 0xF1, 'o'}), "A\xF1o" + Spaces(37)},
      {WideOf({0x20AC, '5'}), "\xAC" "5" + Spaces(38)},
      {WideOf({'%', 's', '%', 'n'}), "%s%n" + Spaces(36)},
  };
  for (const auto& c : cases) {
    _Item item = BaseItem();
    item.name = const_cast<WideChar*>(c.name.data());
    EXPECT_EQ(Data(MakeRegisterAG(item)).substr(21, 40), c.area) << "name " << UnitsText(c.name);
  }
}

TEST(MakeRegisterL2, EmptyNameIsSpaces) {
  _Item item = BaseItem();
  item.name = const_cast<WideChar*>(BX_W(""));
  // An empty name must look the same as the null name above: 36 spaces from position 16.
  EXPECT_EQ(Data(MakeRegisterL2(item)).substr(16, 36), Spaces(36));
}

TEST(RegisterLayout, ChosenByCodePage) {
  const struct {
    unsigned codePage;
    // Only 936 and 950 select L2. The other rows hold close neighbours such as 935 and 937, other
    // East Asian pages such as 932 and 949, and UTF-8, 65001, all of which must fall to AG.
    RegisterLayout layout;
  } cases[] = {{936, RegisterLayout::L2},  {950, RegisterLayout::L2},
               {1252, RegisterLayout::AG}, {0, RegisterLayout::AG},   {437, RegisterLayout::AG},
               {932, RegisterLayout::AG},  {949, RegisterLayout::AG}, {54936, RegisterLayout::AG},
               {65001, RegisterLayout::AG}, {935, RegisterLayout::AG}, {937, RegisterLayout::AG}};
  for (const auto& c : cases) {
    EXPECT_TRUE(LayoutForCodePage(c.codePage) == c.layout) << "code page " << c.codePage;
  }
  _Item item = BaseItem();
  // A hanzi is encoded differently by the two layouts, two bytes in L2 and the low byte alone in
  // AG, so the name field tells them apart as well as the mark.
  item.name = const_cast<WideChar*>(BX_W("\u4e2d"));
  EXPECT_EQ(Data(MakeRegister(RegisterLayout::L2, item)), Data(MakeRegisterL2(item)));
  EXPECT_EQ(Data(MakeRegister(RegisterLayout::AG, item)), Data(MakeRegisterAG(item)));
  EXPECT_EQ(Data(MakeRegister(LayoutForCodePage(1252), item)).substr(0, 5), "00AGM");
  EXPECT_EQ(Data(MakeRegister(LayoutForCodePage(936), item)).substr(0, 7), "00L200M");
}

}  // namespace
