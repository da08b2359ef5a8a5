// Number reading and printf-style writing for the register fields (see number_text.h).
#include "encoding/number_text.h"

#include <cmath>
#include <limits>
#include "core/number_scan.h"

namespace {

// How close to a whole number of hundredths a product must lie to be taken as that number.
constexpr double kPriceUlps = 4.0;

// Digits of `magnitude` after an optional minus sign, zero-padded to `width` characters.
std::string Padded(bool negative, std::uint32_t magnitude, int width) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  // printf counts the sign in the width.
  const std::size_t wanted = width > 0 ? static_cast<std::size_t>(width) : 0;
  const std::size_t used = digits.size() + (negative ? 1 : 0);
  if (used < wanted) digits.insert(digits.begin(), wanted - used, '0');
  if (negative) digits.insert(digits.begin(), '-');
  return digits;
}

}  // namespace

std::int32_t ReadNumber(std::string_view text) {
  return ScanLeadingNumber(text.data(), text.size(), AsciiDigitValue).value;
}

std::string PrintfSigned(std::int32_t value, int width) {
  const bool negative = value < 0;
  // Negating in unsigned arithmetic keeps INT32_MIN exact.
  const std::uint32_t magnitude =
      negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  return Padded(negative, magnitude, width);
}

std::string PrintfUnsigned(std::uint32_t value, int width) { return Padded(false, value, width); }

std::int32_t PriceHundredths(double price) {
  // The library's Windows build does its floating point in SSE2 (see CMakeLists.txt), so this
  // product is rounded to double precision the same way on every machine.
  const double product = price * 100.0;
  // Written so that NaN fails the test as well.
  if (!(product > -2147483649.0 && product < 2147483648.0))
    return std::numeric_limits<std::int32_t>::min();
  // A price written with two decimals is never a whole number of hundredths in binary: 1.15 x
  // 100.0 is 114.99999999999999. Within a few units in the last place of a whole number, that
  // number is meant; anything farther from it has more decimals and is cut toward zero.
  const double whole = std::nearbyint(product);
  const double unit = std::nextafter(std::fabs(whole), HUGE_VAL) - std::fabs(whole);
  const double hundredths = std::fabs(product - whole) <= kPriceUlps * unit ? whole : std::trunc(product);
  if (!(hundredths >= -2147483648.0 && hundredths <= 2147483647.0))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(hundredths);
}
