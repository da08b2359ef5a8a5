// The layouts' field tables: a register written through each table reads back, field by field,
// to the item it was made from; what a numeric field holds agrees with what the writer cuts; a
// table that does not fill the register is refused.
#include "encoding/field_limits.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "encoding/register_layouts.h"
#include "encoding/scale_char_table.h"
#include "tests/encoding/test_text.h"

namespace {

// Checks that the field tables of the AG and L2 layouts describe the registers that MakeRegister
// writes. Sample items from Cases are written in both layouts, and each field is then cut out by
// its table offset and width and compared with the item according to its rule. Printed and
// ReadCjkName are independent counterparts of the writer: one formats numbers with snprintf, the
// other decodes the name bytes. The remaining tests check the number range each field can hold and
// the compile-time check that a table covers the 130 characters of a register exactly.
const std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
const std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// The whole printf text of a numeric field's format, however long.
std::string Printed(const RegisterField& f, std::int32_t value) {
  char text[64];
  // An unsigned field prints a negative number wrapped: -1 becomes "4294967295", of which the
  // six-character code field keeps "429496". Prices take the signed branch, as whole hundredths.
  if (f.rule == FieldRule::Unsigned)
    std::snprintf(text, sizeof text, "%0*u", static_cast<int>(f.width), static_cast<unsigned>(value));
  else
    std::snprintf(text, sizeof text, "%0*d", static_cast<int>(f.width), static_cast<int>(value));
  return text;
}

// The terminator is added so that the result compares equal to UnitsText of a decoded name, which
// carries one too. A null name gives just the terminator.
std::string Units(const WideChar* text) {
  std::vector<WideChar> units;
  for (; text && *text; ++text) units.push_back(*text);
  units.push_back(0);
  return UnitsText(units);
}

// The L2 name field read back: bytes below 0x80 as themselves, pairs as the hanzi they number,
// trailing spaces dropped.
std::vector<WideChar> ReadCjkName(const std::string& field) {
  // The table runs from character to number; decoding needs the opposite direction.
  std::map<int, WideChar> hanzi;
  for (const ScaleChar& c : ScaleCharTable) hanzi[c.scaleNumber] = static_cast<WideChar>(c.unicode);
  std::string bytes = field;
  while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
  std::vector<WideChar> name;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    // A high byte in the last place has no partner, because the cut to the field can split a pair,
    // so it is taken as itself instead of reading past the end.
    if (b < 0x80 || i + 1 == bytes.size()) {
      name.push_back(b);
      continue;
    }
    // Joins the two 7-bit halves and uses up the second byte: AA C8 gives 0x2A * 128 + 0x48 = 5376
    // + 72 = 5448.
    const int number = ((b & 0x7F) << 7) | (static_cast<unsigned char>(bytes[++i]) & 0x7F);
    // A number without a table row becomes U+FFFD, which none of the sample names contain, so the
    // comparison fails visibly.
    name.push_back(hanzi.count(number) ? hanzi[number] : 0xFFFD);
  }
  name.push_back(0);
  return name;
}

// One sample item. It points to its texts without owning them, so they must outlive the case.
struct ItemCase {
  const char* what;
  _Item item;
  const char* date;  // the ddmmyy the date field reads back to
};

// Builds four items that between them cover ordinary values, hanzi and negative numbers, values
// too large for their fields, and values right at the limits.
std::vector<ItemCase> Cases() {
  // Static, because the returned items keep pointers to these arrays after the function has
  // returned.
  static WideChar pan[] = BX_W("Pan de leche");
  static WideChar mixed[] = BX_W("\u4e2d\u56fd A1");  // 中国 A1
  static WideChar queso[] = BX_W("Queso manchego curado");
  _Item ordinary{};
  ordinary.code = 123;
  ordinary.section = 4;
  ordinary.price = 12.5;
  ordinary.name = pan;
  ordinary.digitA = 1;
  ordinary.number4 = 250;
  // The item's date pointer is not const but the literal is, so nothing may write through it.
  ordinary.date = const_cast<WideChar*>(BX_W("01/02/2011"));
  ordinary.digitB = 2;
  ordinary.number9 = 987654321;
  ordinary.digitC = 3;
  _Item chinese = ordinary;
  chinese.name = mixed;
  chinese.price = -1.15;
  chinese.number4 = -999;
  chinese.date = const_cast<WideChar*>(BX_W("31.12.99"));
  // Every number beyond its field, a name beyond the AG width, no date.
  _Item overlong{};
  overlong.code = -1;
  overlong.section = 1000;
  // 3000000000 hundredths, which is beyond 32 bits as well as beyond the field.
  overlong.price = 30000000;
  overlong.name = queso;
  overlong.digitA = -3;
  overlong.number4 = 12345;
  overlong.digitB = 10;
  overlong.number9 = kMin;
  overlong.digitC = kMax;
  // The largest and least numbers each field holds whole.
  _Item limits{};
  limits.code = 999999;
  limits.section = 999;
  // 9999999 hundredths fill the seven characters of the AG price field; the L2 field has eight and
  // still has room.
  limits.price = 99999.99;
  limits.digitA = 9;
  // The minus sign takes one of the four places, so the least value has three digits while the
  // greatest, 9999, has four.
  limits.number4 = -999;
  limits.digitB = 0;
  limits.number9 = -99999999;
  limits.digitC = 9;
  return {{"ordinary", ordinary, "010211"},
          {"chinese", chinese, "311299"},
          {"overlong", overlong, "000000"},
          {"limits", limits, "000000"}};
}

TEST(RegisterFieldTable, EveryFieldReadsBackToTheItem) {
  const struct {
    RegisterLayout layout;
    const char* name;
    // The item fields that the layout must hold; the AG set lacks Number9 and DigitC.
    std::set<ItemField> carried;
  } layouts[] = {
      {RegisterLayout::AG, "AG",
       {ItemField::Code, ItemField::Section, ItemField::Price, ItemField::Name, ItemField::DigitA,
        ItemField::Number4, ItemField::Date, ItemField::DigitB}},
      {RegisterLayout::L2, "L2",
       {ItemField::Code, ItemField::Section, ItemField::Price, ItemField::Name, ItemField::DigitA,
        ItemField::Number4, ItemField::Date, ItemField::DigitB, ItemField::Number9, ItemField::DigitC}},
  };
  for (const auto& layout : layouts) {
    std::set<ItemField> seen;
    for (const RegisterField& f : LayoutFields(layout.layout))
      if (f.item != ItemField::None) {
        // Inserting into the set fails for a repeated field, so this finds an item field that is
        // listed twice.
        EXPECT_TRUE(seen.insert(f.item).second) << layout.name << " twice: " << ItemFieldName(f.item);
      }
    // Comparing whole sets catches a field that is missing as well as one that should not be
    // there.
    EXPECT_EQ(seen, layout.carried) << layout.name;

    for (const ItemCase& c : Cases()) {
      const _Register reg = MakeRegister(layout.layout, c.item);
      // The layout must be recognisable from the register alone, whatever the item holds.
      EXPECT_EQ(LayoutOfRegister(reg), layout.layout) << c.what;
      for (const RegisterField& f : LayoutFields(layout.layout)) {
        // Taken by width, since the fields follow one another without terminators.
        const std::string field(reg.data + f.offset, f.width);
        const std::string where = std::string(layout.name) + " " + c.what + " at " + std::to_string(f.offset) +
                                  " " + ItemFieldName(f.item);
        switch (f.rule) {
          case FieldRule::Mark:
            EXPECT_EQ(field, layout.name) << where;
            break;
          case FieldRule::Fixed:
            EXPECT_EQ(field, f.text) << where;
            break;
          case FieldRule::Unsigned:
          case FieldRule::Signed:
          case FieldRule::Price: {
            // For a price this is the number of hundredths, so the three numeric rules share the
            // checks below.
            const std::int32_t number = ItemNumber(c.item, f.item);
            const std::string printed = Printed(f, number);
            // A number that is too long keeps its leading characters: 12345 in the four-character
            // field is stored as "1234".
            EXPECT_EQ(field, printed.substr(0, f.width)) << where;
            EXPECT_EQ(FieldNumberText(f, number), field) << where;
            // Only a number that fits whole can be read back, so the parsing checks below are
            // skipped for one that was cut.
            const bool whole = printed.size() <= f.width;
            EXPECT_EQ(FieldHolds(f, number), whole) << where << " " << number;
            if (whole && f.rule == FieldRule::Unsigned) {
              EXPECT_EQ(std::strtoul(field.c_str(), nullptr, 10), static_cast<unsigned>(number)) << where;
            } else if (whole) {
              EXPECT_EQ(std::strtol(field.c_str(), nullptr, 10), number) << where;
            }
            break;
          }
          case FieldRule::Date:
            EXPECT_EQ(field, c.date) << where;
            break;
          case FieldRule::NarrowName: {
            std::string expected;
            // Keeps the low byte of each unit and stops at the first zero one, at the end of the
            // name or at the field width. The hanzi U+4E2D and U+56FD thus become 2D and FD in the
            // AG layout.
            for (const WideChar* u = c.item.name; u && *u && (*u & 0xFF) && expected.size() < f.width; ++u)
              expected += static_cast<char>(*u & 0xFF);
            // The loop never goes beyond the width, so this only adds trailing spaces; a null name
            // gives a field of spaces.
            expected.resize(f.width, ' ');
            EXPECT_EQ(Hex(field), Hex(expected)) << where;
            break;
          }
          case FieldRule::CjkName: {
            const std::vector<WideChar> name = ReadCjkName(field);
            // The whole name is expected back, which holds because each sample name fits in the 36
            // bytes and none ends in a space.
            EXPECT_EQ(UnitsText(name), Units(c.item.name)) << where;
            break;
          }
        }
      }
    }
  }
}

// Ranges follow from the width, with the minus sign counted as a character. For prices the limits
// are in hundredths, and only the text has a decimal point: -999999 reads as "-9999.99".
TEST(RegisterFieldTable, RangesAreWhatTheFieldsHoldWhole) {
  const struct {
    RegisterLayout layout;
    ItemField item;
    std::int64_t least, most;
    const char* text;
  } cases[] = {
      {RegisterLayout::AG, ItemField::Code, 0, 999999, "0 to 999999"},
      {RegisterLayout::L2, ItemField::Section, 0, 999, "0 to 999"},
      {RegisterLayout::AG, ItemField::DigitA, 0, 9, "0 to 9"},
      {RegisterLayout::L2, ItemField::DigitC, 0, 9, "0 to 9"},
      {RegisterLayout::AG, ItemField::Number4, -999, 9999, "-999 to 9999"},
      {RegisterLayout::L2, ItemField::Number9, -99999999, 999999999, "-99999999 to 999999999"},
      {RegisterLayout::AG, ItemField::Price, -999999, 9999999, "-9999.99 to 99999.99"},
      {RegisterLayout::L2, ItemField::Price, -9999999, 99999999, "-99999.99 to 999999.99"},
  };
  for (const auto& c : cases) {
    const RegisterField* f = FindRegisterField(c.layout, c.item);
    ASSERT_NE(f, nullptr) << ItemFieldName(c.item);
    EXPECT_EQ(RangeOf(*f).least, c.least) << ItemFieldName(c.item);
    EXPECT_EQ(RangeOf(*f).most, c.most) << ItemFieldName(c.item);
    EXPECT_EQ(RangeText(*f), c.text) << ItemFieldName(c.item);
  }
  // An item field that the layout does not carry is reported as null, so callers must check the
  // result before using it.
  EXPECT_EQ(FindRegisterField(RegisterLayout::AG, ItemField::Number9), nullptr);
  EXPECT_EQ(FindRegisterField(RegisterLayout::AG, ItemField::DigitC), nullptr);
  EXPECT_EQ(FindRegisterField(RegisterLayout::L2, ItemField::Text), nullptr);
  // None marks the table entries that hold fixed text, so looking it up must find nothing even
  // though such entries exist.
  EXPECT_EQ(FindRegisterField(RegisterLayout::AG, ItemField::None), nullptr);

  // At and beside every numeric field's limits, FieldHolds says whether printf's text fits.
  for (RegisterLayout layout : {RegisterLayout::AG, RegisterLayout::L2}) {
    for (const RegisterField& f : LayoutFields(layout)) {
      if (f.rule != FieldRule::Unsigned && f.rule != FieldRule::Signed && f.rule != FieldRule::Price) continue;
      const NumberRange range = RangeOf(f);
      // The limits are 64-bit, so stepping one below or above them cannot overflow.
      for (std::int64_t v : {range.least - 1, range.least, range.least + 1, range.most - 1, range.most,
                             range.most + 1, std::int64_t{-1}, std::int64_t{0}, std::int64_t{kMin},
                             std::int64_t{kMax}}) {
        // Field numbers are 32-bit, so a neighbour of a limit that lies outside that range cannot
        // be passed on.
        if (v < kMin || v > kMax) continue;
        const std::int32_t number = static_cast<std::int32_t>(v);
        EXPECT_EQ(FieldHolds(f, number), Printed(f, number).size() <= f.width)
            << ItemFieldName(f.item) << " at " << f.offset << ": " << number;
      }
    }
  }
}

// Each entry gives item field, offset, width, rule and fixed text. The widths leave character 64
// uncovered, although the last field ends at 130 as it should.
constexpr RegisterField kGap[] = {{ItemField::Section, 0, 64, FieldRule::Unsigned, nullptr},
                                  {ItemField::Code, 65, 65, FieldRule::Unsigned, nullptr}};
constexpr RegisterField kShort[] = {{ItemField::Code, 0, 129, FieldRule::Unsigned, nullptr}};
constexpr RegisterField kWholeNumber[] = {{ItemField::Code, 0, 130, FieldRule::Unsigned, nullptr}};
// The widths add up to 130, so the only thing wrong is a one-character text in a two-character
// field.
constexpr RegisterField kTextTooShort[] = {{ItemField::None, 0, 2, FieldRule::Mark, "A"},
                                           {ItemField::Code, 2, 128, FieldRule::Unsigned, nullptr}};
constexpr RegisterField kFixedWithItem[] = {{ItemField::Code, 0, 2, FieldRule::Fixed, "00"},
                                            {ItemField::Section, 2, 128, FieldRule::Unsigned, nullptr}};
// 7 + 123 = 130, so only the width of the date, which has six characters, can cause the refusal.
constexpr RegisterField kWideDate[] = {{ItemField::Date, 0, 7, FieldRule::Date, nullptr},
                                       {ItemField::Code, 7, 123, FieldRule::Unsigned, nullptr}};
// 35 + 95 = 130; the L2 name needs 36 characters.
constexpr RegisterField kShortName[] = {{ItemField::Name, 0, 35, FieldRule::CjkName, nullptr},
                                        {ItemField::Code, 35, 95, FieldRule::Unsigned, nullptr}};
// The second field ends at 130, so a check of the end alone would accept this table; characters 60
// to 69 are claimed twice.
constexpr RegisterField kOverlap[] = {{ItemField::Code, 0, 70, FieldRule::Unsigned, nullptr},
                                      {ItemField::Section, 60, 70, FieldRule::Unsigned, nullptr}};

TEST(RegisterFieldTable, TablesThatDoNotFillTheRegisterAreRefused) {
  // These run while compiling, so a wrong answer stops the build. The accepted table comes first,
  // to show that the refusals are not simply the answer for every table.
  static_assert(TilesRegister(kWholeNumber), "one field of 130 fills the register");
  static_assert(!TilesRegister(kGap), "a gap");
  static_assert(!TilesRegister(kShort), "129 characters");
  static_assert(!TilesRegister(kTextTooShort), "a fixed text narrower than its field");
  static_assert(!TilesRegister(kFixedWithItem), "fixed text that names an item field");
  static_assert(!TilesRegister(kWideDate), "a date field wider than the date");
  static_assert(!TilesRegister(kShortName), "an L2 name field narrower than the name");
  static_assert(!TilesRegister(kOverlap), "overlapping fields");
  // Calls the same check at run time as well, since the static assertions leave nothing for the
  // test to execute.
  EXPECT_TRUE(TilesRegister(kWholeNumber));
}

}  // namespace
