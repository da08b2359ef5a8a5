// The date field: separators, the year from its last two characters, long days, plain numbers.
#include "encoding/date_field.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/encoding/test_text.h"

namespace {

std::string Field(const WideChar* date) {
  DateField f = EncodeDate(date);
  return std::string(f.data(), f.size());
}

struct DateCase {
  const WideChar* date;
  const char* field;
};

TEST(EncodeDate, Table) {
  const DateCase cases[] = {
      // Day, month and year with either separator; four- and two-digit years agree.
      {BX_W("01/02/2011"), "010211"},
      {BX_W("1/2/2011"), "010211"},
      {BX_W("01.02.11"), "010211"},
      {BX_W("1.2.11"), "010211"},
      {BX_W("31/12/99"), "311299"},
      {BX_W("24.12.2023"), "241223"},
      // One separator: the day alone is dropped.
      {BX_W("01/02"), "000000"},
      {BX_W("01.02/2011"), "000000"},  // "/" wins, and only one of it
      {BX_W("1/"), "000000"},
      // "/" chosen: dots are plain characters inside the parts.
      {BX_W("12/3.4/5.6"), "120300"},
      // No separator: the leading number as "%06d", cut to six.
      {BX_W("2011-02-01"), "002011"},
      {BX_W("010211"), "010211"},
      {BX_W("20110201"), "201102"},
      {BX_W(""), "000000"},
      {BX_W("abc"), "000000"},
      {BX_W("0"), "000000"},
      {BX_W("-5"), "-00005"},
      {BX_W("+5"), "000005"},
      {BX_W("  42"), "000042"},
      {BX_W("99999999999"), "214748"},   // clamped to 2147483647
      {BX_W("-99999999999"), "-21474"},  // clamped to -2147483648
      // The day is not cut; the field is.
      {BX_W("123/4/2011"), "123041"},
      {BX_W("-1/2/2011"), "-10211"},
      {BX_W("/02/2011"), "000211"},
      {BX_W("1/123/2011"), "011211"},  // month cut to two characters
      {BX_W("1/-5/2011"), "01-511"},
      // The year is the number in the last two characters of what follows the second separator.
      {BX_W("1/2/2011 "), "010201"},
      {BX_W("01/02/2011/7"), "010200"},
      {BX_W("1/2/2011abc"), "010200"},
      {BX_W(" 7/ 8/ 9"), "070809"},
      {BX_W("1/2/-5"), "0102-5"},
      // A year part shorter than two characters reads as itself.
      {BX_W("1/2/3"), "010203"},
      {BX_W("1/2/"), "010200"},
      // Percent signs are plain text, never a format.
      {BX_W("%s/%n/%d"), "000000"},
      {BX_W("%08x%n"), "000000"},
      // Only the first 24 characters count.
      {BX_W("01/02/                  11"), "010200"},
      {BX_W("000000000000000000000000/1/2"), "000000"},
      {BX_W("01/02/2011              "), "010200"},
      {BX_W("01/02/2011             x"), "010200"},
      {BX_W("01/02/2011              99"), "010200"},
  };
  for (const DateCase& c : cases) {
    EXPECT_EQ(Field(c.date), c.field) << "date " << UnitsText(std::vector<WideChar>(
                                             c.date, c.date + WideLength(c.date) + 1));
  }
}

TEST(EncodeDate, NarrowingEndsTheTextAtAZeroLowByte) {
  // U+4E00 narrows to a zero byte, so the text ends at "01/02/20".
  std::vector<WideChar> date = WideOf({'0', '1', '/', '0', '2', '/', '2', '0', 0x4E00, '1', '1'});
  EXPECT_EQ(Field(date.data()), "010220");
  // U+4E2F narrows to "/": a separator like any other.
  std::vector<WideChar> odd = WideOf({'1', 0x4E2F, '2', 0x4E2F, '3', '4'});
  EXPECT_EQ(Field(odd.data()), "010234");
}

TEST(EncodeDate, NullReadsAsEmpty) { EXPECT_EQ(Field(nullptr), "000000"); }

}  // namespace
