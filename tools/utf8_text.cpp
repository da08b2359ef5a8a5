/*
 * Converts UTF-16 to UTF-8 by joining surrogate pairs into code points and encoding each code
 * point in one to four bytes.
 */
#include "tools/utf8_text.h"

std::string Utf8CodePoint(unsigned u) {
  std::string out;
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    // Three bytes carry 4, 6 and 6 bits: U+20AC gives E2 82 AC.
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
  return out;
}

std::string Utf8(const WideChar* text, std::size_t length) {
  std::string out;
  for (std::size_t i = 0; i < length; ++i) {
    unsigned u = static_cast<unsigned>(text[i]) & 0xFFFF;
    if (u >= 0xD800 && u <= 0xDFFF) {
      // Past the end next is 0, which is no low surrogate, so a high one standing last becomes
      // U+FFFD.
      const unsigned next = i + 1 < length ? static_cast<unsigned>(text[i + 1]) & 0xFFFF : 0;
      if (u < 0xDC00 && next >= 0xDC00 && next <= 0xDFFF) {
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, and the low half is then skipped.
        u = 0x10000 + ((u - 0xD800) << 10) + (next - 0xDC00);
        ++i;
      } else {
        u = 0xFFFD;
      }
    }
    out += Utf8CodePoint(u);
  }
  return out;
}

std::string Utf8(const WideChar* text) { return text ? Utf8(text, WideLength(text)) : std::string(); }
