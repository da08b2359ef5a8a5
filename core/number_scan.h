// The one reading of a leading whole number that every number reader of the library shares:
// white space, one optional sign, digits up to the first other character, clamped to 32 bits.
// The readers differ only in which characters count as digits, and they do so on purpose:
// - the items file's integer columns take the decimal digits of every script
//   (ReadInteger, files/number_read.h), as the scales have always been sent them;
// - the register fields' printf-style texts and the profile's integer reading take ASCII
//   digits only (ReadNumber, encoding/number_text.h; the configuration's check).
#pragma once

#include <climits>
#include <cstddef>

// Space, tab, CR, LF, vertical tab, form feed: the white space number reading skips.
inline bool IsNumberSpace(unsigned c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

inline bool IsAsciiDigit(unsigned c) { return c >= '0' && c <= '9'; }

// The value of an ASCII digit, -1 for any other character.
inline int AsciiDigitValue(unsigned c) { return IsAsciiDigit(c) ? static_cast<int>(c - '0') : -1; }

struct NumberScan {
  int value;           // the number, clamped to INT_MIN ... INT_MAX; 0 without digits
  std::size_t digits;  // how many digits were read
  std::size_t end;     // the position after the last character read
};

// Reads the leading number of text[0, length). `digitValue(c)` gives a digit's value or -1.
template <typename Char, typename DigitValue>
NumberScan ScanLeadingNumber(const Char* text, std::size_t length, DigitValue digitValue) {
  std::size_t at = 0;
  while (at < length && IsNumberSpace(static_cast<unsigned>(text[at]))) ++at;
  bool negative = false;
  if (at < length && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  const long long limit = static_cast<long long>(INT_MAX) + 1;
  long long magnitude = 0;
  const std::size_t first = at;
  for (; at < length; ++at) {
    const int digit = digitValue(text[at]);
    if (digit < 0) break;
    if (magnitude <= limit) magnitude = magnitude * 10 + digit;  // past the limit it only clamps
  }
  NumberScan scan;
  scan.digits = at - first;
  scan.end = at;
  if (negative)
    scan.value = magnitude >= limit ? INT_MIN : static_cast<int>(-magnitude);
  else
    scan.value = magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
  return scan;
}

// Whether text[0, length) is one number and nothing else but white space around it: what a
// check asks of a value that its reader will read whole.
template <typename Char, typename DigitValue>
bool IsWholeNumber(const Char* text, std::size_t length, DigitValue digitValue) {
  while (length > 0 && IsNumberSpace(static_cast<unsigned>(text[length - 1]))) --length;
  const NumberScan scan = ScanLeadingNumber(text, length, digitValue);
  return scan.digits > 0 && scan.end == length;
}
