#include "files/number_read.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include "core/number_scan.h"
#include "files/decimal_digit.h"

namespace {

// A value never exceeds the line buffer; longer input is read as cut there.
const std::size_t kLongestValue = 1200;

// Skips white space and a sign; true for a minus.
bool SkipSpaceAndSign(const WideChar* value, std::size_t length, std::size_t* at) {
  while (*at < length && IsItemSpace(value[*at])) ++*at;
  if (*at < length && (value[*at] == '+' || value[*at] == '-')) return value[(*at)++] == '-';
  return false;
}

}  // namespace

bool IsItemSpace(WideChar c) { return IsNumberSpace(c); }

int ReadInteger(const WideChar* value, std::size_t length) {
  return ScanLeadingNumber(value, length, DecimalDigitValue).value;
}

bool IsWholeInteger(const WideChar* value, std::size_t length) {
  return IsWholeNumber(value, length, DecimalDigitValue);
}

bool IsWholeAsciiInteger(const WideChar* value, std::size_t length) {
  return IsWholeNumber(value, length, AsciiDigitValue);
}

double ReadPrice(const WideChar* value, std::size_t length) {
  if (length > kLongestValue) length = kLongestValue;
  std::size_t at = 0;
  const bool negative = SkipSpaceAndSign(value, length, &at);

  // The accepted prefix is copied as plain characters for a conversion that knows no locale.
  char text[kLongestValue + 32];
  std::size_t n = 0;
  if (negative) text[n++] = '-';
  std::size_t digits = 0;
  // Decimal exponent of the first significant digit, to tell overflow from underflow.
  long long scale = 0;
  bool significant = false;
  for (; at < length && IsAsciiDigit(value[at]); ++at, ++digits) {
    if (value[at] != '0') significant = true;
    if (significant) ++scale;
    text[n++] = static_cast<char>(value[at]);
  }
  if (at < length && value[at] == '.') {
    text[n++] = '.';
    for (++at; at < length && IsAsciiDigit(value[at]); ++at, ++digits) {
      if (value[at] != '0') significant = true;
      if (!significant) --scale;
      text[n++] = static_cast<char>(value[at]);
    }
  }
  if (digits == 0) return 0.0;

  // The exponent counts only when digits follow its letter and sign.
  if (at + 1 < length && (value[at] == 'e' || value[at] == 'E')) {
    std::size_t e = at + 1;
    const bool minus = value[e] == '-';
    if (value[e] == '+' || value[e] == '-') ++e;
    if (e < length && IsAsciiDigit(value[e])) {
      long long exponent = 0;
      for (; e < length && IsAsciiDigit(value[e]); ++e)
        if (exponent < 1000000) exponent = exponent * 10 + (value[e] - '0');
      if (minus) exponent = -exponent;
      n += static_cast<std::size_t>(std::snprintf(text + n, 24, "e%lld", exponent));
      scale += exponent;
    }
  }

  double result = 0.0;
  const std::from_chars_result r = std::from_chars(text, text + n, result);
  if (r.ec == std::errc::result_out_of_range) {
    // Too large is infinite, too small is zero, as the C library's reading gives them.
    result = scale > 0 ? HUGE_VAL : 0.0;
    if (negative) result = -result;
  }
  return result;
}
