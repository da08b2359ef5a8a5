// The number reading of the items file over any value, unterminated and of its exact size.
// Promises: nothing is read past the value; on plain ASCII text both readings agree with the C
// library's (which reads "." in the "C" locale), the integer clamped to 32 bits.
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files/number_read.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"

namespace {

// The value as the C library sees it, when it is plain ASCII without a zero.
bool AsciiText(const WideString& value, std::string* text) {
  for (WideChar c : value) {
    if (c == 0 || c > 0x7F) return false;
    *text += static_cast<char>(c);
  }
  return true;
}

// What the C library reads beyond the format: hexadecimal numbers, "inf" and "nan".
bool OutsideFormat(const std::string& text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || (text[at] >= 0x09 && text[at] <= 0x0D))) ++at;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  if (at >= text.size()) return false;
  const char c = text[at];
  if (c == 'i' || c == 'I' || c == 'n' || c == 'N') return true;
  return c == '0' && at + 1 < text.size() && (text[at + 1] == 'x' || text[at + 1] == 'X');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const WideString value = WideFromBytes(data, size);
  const std::size_t length = value.size();
  const std::vector<WideChar> exact = ExactCopy(value, false);
  const int integer = ReadInteger(exact.data(), length);
  const double price = ReadPrice(exact.data(), length);

  std::string text;
  if (length > 1200 || !AsciiText(value, &text)) return 0;
  const long long wide = std::strtoll(text.c_str(), nullptr, 10);
  FUZZ_CHECK(integer == (wide > INT_MAX ? INT_MAX : wide < INT_MIN ? INT_MIN : wide));
  if (OutsideFormat(text)) return 0;
  errno = 0;
  const double expected = std::strtod(text.c_str(), nullptr);
  // Below the normal range the two may round a subnormal differently; there only the sign counts.
  if (expected != 0 && std::fabs(expected) < DBL_MIN)
    FUZZ_CHECK(price == 0 || std::signbit(price) == std::signbit(expected));
  else
    FUZZ_CHECK(std::memcmp(&price, &expected, sizeof price) == 0 || (price == 0 && expected == 0));
  return 0;
}
