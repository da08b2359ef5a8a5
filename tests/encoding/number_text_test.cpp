// Number reading, the printf forms of the numeric fields, and the price in hundredths.
#include "encoding/number_text.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Tests the number conversions behind the numeric fields: reading a leading integer from text,
// printing with zero padding, and turning a price into whole hundredths. Hand-written tables fix
// the edge cases. Two wider tests then compare the printing with the C library's snprintf over
// about two thousand values, and run every two-decimal price up to 9999.99 through the price
// conversion in both signs.
const std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
const std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Reading skips leading white space, takes one sign at most and stops at the first character that
// is not a digit. Values beyond 32 bits are clamped to the nearest limit, so 2147483648 reads as
// 2147483647.
TEST(ReadNumber, ReadsTheLeadingNumberAsAtoiDoes) {
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"", 0},          {"abc", 0},        {"12", 12},          {"007", 7},
      {"-5", -5},       {"+5", 5},         {" \t\n\v\f\r9", 9}, {"12ab", 12},
      {"1 2", 1},       {"- 5", 0},        {"+-5", 0},          {"--5", 0},
      {"2011-02", 2011}, {"2147483647", kMax}, {"2147483648", kMax},
      {"-2147483648", kMin}, {"-2147483649", kMin}, {"99999999999999999999999", kMax},
      {"-99999999999999999999999", kMin}, {"\xA0" "5", 0},  // no-break space is not white space
  };
  for (const auto& c : cases) EXPECT_EQ(ReadNumber(c.text), c.value) << "text \"" << c.text << "\"";
}

// The reference for PrintfSigned. The first snprintf call writes nothing and returns the length,
// which sizes the buffer for the second, so no width or value is cut.
std::string CSigned(std::int32_t v, int width) {
  int n = std::snprintf(nullptr, 0, "%0*d", width, static_cast<int>(v));
  std::vector<char> buf(static_cast<std::size_t>(n) + 1);
  std::snprintf(buf.data(), buf.size(), "%0*d", width, static_cast<int>(v));
  return std::string(buf.data());
}

std::string CUnsigned(std::uint32_t v, int width) {
  int n = std::snprintf(nullptr, 0, "%0*u", width, static_cast<unsigned>(v));
  std::vector<char> buf(static_cast<std::size_t>(n) + 1);
  std::snprintf(buf.data(), buf.size(), "%0*u", width, static_cast<unsigned>(v));
  return std::string(buf.data());
}

// The width is a minimum and includes the minus sign: -1 in width 4 is "-001", while 12345 in
// width 4 keeps all five digits. Cutting to the field is left to the caller.
TEST(PrintfForms, Table) {
  const struct {
    std::int32_t value;
    int width;
    const char* text;
  } signedCases[] = {
      {0, 1, "0"},          {7, 2, "07"},         {-5, 2, "-5"},           {123, 2, "123"},
      {-1, 4, "-001"},      {-3, 1, "-3"},        {12345, 4, "12345"},     {-123, 8, "-0000123"},
      {kMin, 8, "-2147483648"}, {kMax, 9, "2147483647"}, {-1, 9, "-00000001"}, {5, 6, "000005"},
  };
  for (const auto& c : signedCases)
    EXPECT_EQ(PrintfSigned(c.value, c.width), c.text) << c.value << " width " << c.width;
  const struct {
    std::uint32_t value;
    int width;
    const char* text;
  } unsignedCases[] = {
      {0, 6, "000000"}, {42, 3, "042"}, {1000, 3, "1000"}, {4294967295u, 6, "4294967295"},
      {1234567, 6, "1234567"},
  };
  for (const auto& c : unsignedCases)
    EXPECT_EQ(PrintfUnsigned(c.value, c.width), c.text) << c.value << " width " << c.width;
}

TEST(PrintfForms, AgreeWithTheCLibraryOverManyValues) {
  // The fixed seed gives the same values on every run, so a failure can be repeated.
  std::mt19937 random(20110201);
  std::vector<std::int32_t> values = {0, 1, -1, 9, -9, 10, -10, kMin, kMax, kMin + 1, kMax - 1};
  std::uniform_int_distribution<std::int32_t> any(kMin, kMax);
  std::uniform_int_distribution<std::int32_t> small(-100000, 100000);
  // Odd turns draw from the full range, where nearly all numbers are long; even turns draw small
  // ones, so that the zero padding gets exercised too.
  for (int i = 0; i < 2000; ++i) values.push_back(i % 2 ? any(random) : small(random));
  for (std::int32_t v : values) {
    for (int width : {1, 2, 3, 4, 6, 7, 8, 9}) {
      ASSERT_EQ(PrintfSigned(v, width), CSigned(v, width)) << v << " width " << width;
      // Negative values wrap here, so -1 tests the unsigned form with 4294967295.
      const std::uint32_t u = static_cast<std::uint32_t>(v);
      ASSERT_EQ(PrintfUnsigned(u, width), CUnsigned(u, width)) << u << " width " << width;
    }
  }
}

// Plain truncation of price * 100 would turn 1.15 into 114, yet 1.1499999 must still give 114.
// Results outside 32 bits, infinities and NaN all give kMin, which is also the true result for
// -21474836.48, so kMin alone does not tell an out-of-range price from that one.
TEST(PriceHundredths, TwoDecimalsAreExactAndMoreDecimalsAreCutTowardZero) {
  const struct {
    double price;
    std::int32_t hundredths;
  } cases[] = {
      {12.5, 1250},
      {1.15, 115},  // 1.15 x 100.0 is 114.99999999999999
      {19.99, 1999},
      {0.29, 29},
      {4.35, 435},
      {-1.23, -123},
      {-1.15, -115},
      {1.159, 115},  // more decimals: cut, not rounded
      {19.995, 1999},
      {1.1500001, 115},
      {1.1499999, 114},
      {-0.009, 0},  // toward zero, not down
      {0.009, 0},
      {-0.999, -99},
      {1234567.89, 123456789},
      {0.0, 0},
      {-0.0, 0},
      {21474836.47, kMax},
      {-21474836.48, kMin},   // exactly the lower end: still in range
      {21474836.48, kMin},    // 2147483648: out of range
      {30000000.0, kMin},
      {-30000000.0, kMin},
      {1e300, kMin},
      {std::numeric_limits<double>::infinity(), kMin},
      {-std::numeric_limits<double>::infinity(), kMin},
      {std::numeric_limits<double>::quiet_NaN(), kMin},
      {std::numeric_limits<double>::denorm_min(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(PriceHundredths(c.price), c.hundredths) << "price " << c.price;
}

TEST(PriceHundredths, EveryPriceWithTwoDecimalsArrivesExactly) {
  // As a host or the items file writes them: decimal text read to the nearest double.
  int wrong = 0;
  for (std::int32_t k = 0; k <= 999999; ++k) {
    char text[16];
    // 12345 becomes "123.45"; the two-digit padding matters, since 5 hundredths must be "0.05" and
    // not "0.5".
    std::snprintf(text, sizeof text, "%d.%02d", k / 100, k % 100);
    const double price = std::strtod(text, nullptr);
    if (PriceHundredths(price) != k || PriceHundredths(-price) != -k) {
      // Only the first ten mismatches are printed, but each is counted for the check below.
      if (++wrong <= 10) ADD_FAILURE() << text << " gives " << PriceHundredths(price);
    }
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
