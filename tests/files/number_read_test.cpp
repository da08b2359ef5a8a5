// The integer and price columns of the items file.
#include "files/number_read.h"

#include <gtest/gtest.h>
#include <clocale>
#include <climits>
#include <cmath>
#include <string>
#include "core/number_scan.h"
#include "files/decimal_digit.h"
#include "tests/files/wide_show.h"

namespace {

// Tables of wide strings go through the integer, whole-value and price readers, and each result is
// compared with the expected number or answer. These readers take a pointer and a length, so a
// row's text is first copied into a WideString, which supplies both. The single-digit lookup is
// tested by itself; integers may use digits of several scripts, while prices take only 0-9. The
// last test changes the process-wide locale and sets it to "C" again before its checks.
typedef std::basic_string<WideChar> WideString;

TEST(DecimalDigit, DigitsOfOtherScriptsHaveTheirValues) {
  const struct {
    // Kept as a plain unsigned so that a failure prints it as a hexadecimal number; it is narrowed
    // to WideChar only for the call.
    unsigned unit;
    // -1 means "not a decimal digit". Rows sit on both sides of a run's edge: U+0669 gives 9,
    // U+066A right after it gives -1.
    int expected;
  } cases[] = {
      {'0', 0}, {'9', 9}, {'/', -1}, {':', -1}, {'a', -1},
      {0xFF10, 0}, {0xFF19, 9}, {0xFF1A, -1}, {0xFF0F, -1},  // fullwidth
      {0x0660, 0}, {0x0669, 9}, {0x066A, -1},                // Arabic-Indic
      {0x06F4, 4},                                           // extended Arabic-Indic
      {0x0966, 0}, {0x096F, 9}, {0x0970, -1},                // Devanagari
      {0x0E55, 5},                                           // Thai
      {0x1819, 9},                                           // Mongolian
      {0xABF9, 9},                                           // last run below fullwidth
      {0x00B2, -1}, {0x2463, -1}, {0x4E09, -1},              // superscript, circled, CJK three
      {0xFFFF, -1}, {0x0000, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DecimalDigitValue(static_cast<WideChar>(c.unit)), c.expected)
        << "unit U+" << std::hex << c.unit;
}

TEST(ReadInteger, SignsDigitsAndClamping) {
  // The literal "1\x0662" "3" is in two pieces because a hexadecimal escape swallows every hex
  // digit that follows; in one piece it would be read as \x06623.
  const struct {
    const WideChar* value;
    // Reading stops at the first unit that is no digit, so "0x1A" gives the 0 before the x. A sign
    // must touch its digits, so "- 5" gives 0, and 2147483648, one past the range, is held at
    // INT_MAX.
    int expected;
  } cases[] = {
      {BX_W("123"), 123},
      {BX_W("  -45"), -45},
      {BX_W("+7"), 7},
      {BX_W("\t\r\n 8"), 8},
      {BX_W("12kg"), 12},
      {BX_W("12.9"), 12},
      {BX_W("1 2"), 1},
      {BX_W("abc"), 0},
      {BX_W(""), 0},
      {BX_W("-"), 0},
      {BX_W("- 5"), 0},
      {BX_W("0x1A"), 0},
      {BX_W("\r\n"), 0},
      {BX_W("007"), 7},
      {BX_W("2147483647"), INT_MAX},
      {BX_W("2147483648"), INT_MAX},
      {BX_W("99999999999999999999999"), INT_MAX},
      {BX_W("-2147483648"), INT_MIN},
      {BX_W("-2147483649"), INT_MIN},
      {BX_W("-99999999999999999999999"), INT_MIN},
      // Digits of other scripts, alone and mixed with 0-9.
      {BX_W("\xFF11\xFF12\xFF13"), 123},
      {BX_W("-\xFF10\xFF19"), -9},
      {BX_W("\x0664\x0665"), 45},
      {BX_W("1\x0662" "3"), 123},
      {BX_W("\x0966\x096F"), 9},
      {BX_W("\x0E51\x0E50"), 10},
      {BX_W("\xFF15\xFF0E\xFF15"), 5},  // a fullwidth full stop ends the number
  };
  for (const auto& c : cases) {
    const WideString value(c.value);
    EXPECT_EQ(ReadInteger(value.data(), value.size()), c.expected) << "value " << Show(value);
  }
}

// The family side by side: the items file's integers take the digits of every script, the
// configuration's and the register fields' (ReadNumber) only 0-9; the checks ask whether the
// reading takes the whole value.
TEST(NumberFamily, WhatEachReaderAcceptsAndRefuses) {
  const struct {
    const WideChar* value;
    int anyScript;   // ReadInteger
    int ascii;       // the leading number with 0-9 only, as ReadNumber reads
    // Separates a real zero from an unreadable value: "+0" and "-" both read as 0, but only "+0"
    // is whole. White space at either end is allowed, and a number too large for an int is still
    // whole although its value is clamped.
    bool wholeAny;   // IsWholeInteger
    bool wholeAscii; // IsWholeAsciiInteger
  } cases[] = {
      {BX_W("42"), 42, 42, true, true},
      {BX_W(" \t-42\r\n"), -42, -42, true, true},
      {BX_W("+0"), 0, 0, true, true},
      {BX_W("\xFF14\xFF12"), 42, 0, true, false},     // fullwidth digits
      {BX_W("4\x0662"), 42, 4, true, false},           // 4 and an Arabic-Indic 2
      {BX_W("12kg"), 12, 12, false, false},
      {BX_W("1 2"), 1, 1, false, false},
      {BX_W("1.5"), 1, 1, false, false},
      {BX_W("-"), 0, 0, false, false},
      {BX_W("- 5"), 0, 0, false, false},
      {BX_W("+-5"), 0, 0, false, false},
      {BX_W(""), 0, 0, false, false},
      {BX_W("   "), 0, 0, false, false},
      {BX_W("0x10"), 0, 0, false, false},
      {BX_W("99999999999"), INT_MAX, INT_MAX, true, true},
      {BX_W("-2147483648"), INT_MIN, INT_MIN, true, true},
      {BX_W("-99999999999"), INT_MIN, INT_MIN, true, true},
  };
  for (const auto& c : cases) {
    const WideString value(c.value);
    SCOPED_TRACE("value " + Show(value));
    EXPECT_EQ(ReadInteger(value.data(), value.size()), c.anyScript);
    // The scan gets its digit test as an argument. With AsciiDigitValue, "4\x0662" ends after the
    // 4, where ReadInteger goes on to 42.
    EXPECT_EQ(ScanLeadingNumber(value.data(), value.size(), AsciiDigitValue).value, c.ascii);
    EXPECT_EQ(IsWholeInteger(value.data(), value.size()), c.wholeAny);
    EXPECT_EQ(IsWholeAsciiInteger(value.data(), value.size()), c.wholeAscii);
  }
}

TEST(ReadInteger, StopsAtTheGivenLength) {
  const WideString value(BX_W("12345"));
  // The length is a hard limit even when more digits follow: three units of "12345" give 123, and
  // a length of 0 gives 0.
  EXPECT_EQ(ReadInteger(value.data(), 3), 123);
  EXPECT_EQ(ReadInteger(value.data(), 0), 0);
}

TEST(ReadPrice, DecimalsExponentsAndJunk) {
  const struct {
    const WideChar* value;
    // An exponent counts only when it has a digit, so "1e+" is 1 while "2e+2" is 200. One digit on
    // either side of the point is enough, but "." and "-.e5" have none and give 0.
    double expected;
  } cases[] = {
      {BX_W("1.5"), 1.5},
      {BX_W("-2.25"), -2.25},
      {BX_W("+3"), 3.0},
      {BX_W(" \t4.75"), 4.75},
      {BX_W("12.5kg"), 12.5},
      {BX_W("00012.50"), 12.5},
      {BX_W(".5"), 0.5},
      {BX_W("5."), 5.0},
      {BX_W("1.2.3"), 1.2},
      {BX_W("1,5"), 1.0},
      {BX_W("1e3"), 1000.0},
      {BX_W("1.5E-2"), 0.015},
      {BX_W("2e+2"), 200.0},
      {BX_W("-4.5e1x"), -45.0},
      {BX_W("1e"), 1.0},
      {BX_W("1e+"), 1.0},
      {BX_W("1E-x"), 1.0},
      {BX_W("1ex"), 1.0},
      {BX_W("0.1234567890123456789"), 0.1234567890123456789},
      {BX_W("1e-999"), 0.0},
      // Nothing readable.
      {BX_W(""), 0.0},
      {BX_W("."), 0.0},
      {BX_W("-"), 0.0},
      {BX_W("-.e5"), 0.0},
      {BX_W("e5"), 0.0},
      {BX_W("abc"), 0.0},
      {BX_W("inf"), 0.0},
      {BX_W("nan"), 0.0},
      {BX_W("\r\n"), 0.0},
      {BX_W("0x10"), 0.0},
      {BX_W("\xFF11.5"), 0.0},  // the price takes only 0-9
  };
  for (const auto& c : cases) {
    const WideString value(c.value);
    // This comparison allows a difference of four units in the last place, since values such as
    // 0.015 have no exact binary form.
    EXPECT_DOUBLE_EQ(ReadPrice(value.data(), value.size()), c.expected) << "value " << Show(value);
  }
}

TEST(ReadPrice, OutOfRangeIsInfiniteOrZero) {
  const WideString huge(BX_W("1e999")), negativeHuge(BX_W("-123.4e400")),
      tiny(BX_W("-0.000001e-400"));
  EXPECT_EQ(ReadPrice(huge.data(), huge.size()), HUGE_VAL);
  EXPECT_EQ(ReadPrice(negativeHuge.data(), negativeHuge.size()), -HUGE_VAL);
  const double zero = ReadPrice(tiny.data(), tiny.size());
  EXPECT_EQ(zero, 0.0);
  // -0.0 compares equal to 0.0, so only the sign bit shows that the minus survived the underflow.
  EXPECT_TRUE(std::signbit(zero));
}

TEST(ReadPrice, ManyDigitsAreOneNumber) {
  // A long value as the line buffer allows it: 1198 digits of which the first is 1.
  WideString value(1198, '0');
  value[0] = '1';
  // The point goes in at index 1, which gives "1." and 1197 zeros, 1199 units in all.
  value.insert(1, 1, '.');
  EXPECT_DOUBLE_EQ(ReadPrice(value.data(), value.size()), 1.0);
}

// The full stop is the separator whatever the process locale is.
TEST(ReadPrice, FullStopInACommaLocale) {
  const char* const commaLocales[] = {"de_DE.UTF-8", "de_DE", "fr_FR.UTF-8", "German_Germany.1252",
                                      "German", "deu"};
  const char* chosen = nullptr;
  for (const char* name : commaLocales) {
    // setlocale returns null for a name this system lacks. The second condition asks the locale
    // just set whether it really uses a comma.
    if (std::setlocale(LC_ALL, name) && *std::localeconv()->decimal_point == ',') {
      chosen = name;
      break;
    }
  }
  if (!chosen) {
    // The loop may have left a locale set whose separator is not a comma, so it is reset here too.
    std::setlocale(LC_ALL, "C");
    GTEST_SKIP() << "no locale with a decimal comma on this system";
  }
  const WideString point(BX_W("1.5")), comma(BX_W("1,5"));
  // Both readings happen while the comma locale is active. A parser that followed the locale would
  // stop at the point and give 1 for "1.5", and would give 1.5 for "1,5".
  const double withPoint = ReadPrice(point.data(), point.size());
  const double withComma = ReadPrice(comma.data(), comma.size());
  std::setlocale(LC_ALL, "C");
  EXPECT_DOUBLE_EQ(withPoint, 1.5) << "locale " << chosen;
  EXPECT_DOUBLE_EQ(withComma, 1.0) << "locale " << chosen;
}

}  // namespace
