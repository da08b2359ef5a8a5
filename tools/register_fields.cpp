#include "tools/register_fields.h"

#include <cstdlib>
#include "encoding/scale_char_table.h"
#include "tools/utf8_text.h"

namespace {

std::string Field(const _Register& reg, std::size_t at, std::size_t width) {
  return RegisterText(reg).substr(at, width);
}

std::string Hex(unsigned char b) {
  const char digits[] = "0123456789abcdef";
  return std::string("\\x") + digits[b >> 4] + digits[b & 15];
}

// One byte of 8-bit name text as the character of its number; control bytes escaped.
std::string Byte(unsigned char b) {
  if (b < 0x20 || (b >= 0x7F && b < 0xA0)) return Hex(b);
  return Utf8CodePoint(b);
}

std::size_t WithoutPadding(const _Register& reg, std::size_t at, std::size_t width) {
  while (width > 0 && reg.data[at + width - 1] == ' ') --width;
  return width;
}

std::string AgName(const _Register& reg) {
  std::string name;
  const std::size_t length = WithoutPadding(reg, 21, 20);
  for (std::size_t i = 0; i < length; ++i) name += Byte(static_cast<unsigned char>(reg.data[21 + i]));
  return name;
}

// The character whose scale number `bytes` encode, or 0.
unsigned ScaleCharacter(unsigned char first, unsigned char second) {
  if (first < 0x80 || second < 0x80) return 0;
  const int number = ((first & 0x7F) << 7) | (second & 0x7F);
  for (const ScaleChar& c : ScaleCharTable)
    if (c.scaleNumber == number) return static_cast<unsigned>(c.unicode);
  return 0;
}

std::string L2Name(const _Register& reg) {
  std::string name;
  const std::size_t length = WithoutPadding(reg, 16, 36);
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char b = static_cast<unsigned char>(reg.data[16 + i]);
    if (i + 1 < length) {
      if (unsigned c = ScaleCharacter(b, static_cast<unsigned char>(reg.data[17 + i]))) {
        name += Utf8CodePoint(c);
        ++i;
        continue;
      }
    }
    name += Byte(b);
  }
  return name;
}

// The hundredths and, beside them, the price they stand for.
std::string Price(const std::string& digits) {
  const long hundredths = std::strtol(digits.c_str(), nullptr, 10);
  const long whole = hundredths / 100, cents = std::labs(hundredths % 100);
  const std::string sign = hundredths < 0 && whole == 0 ? "-" : "";
  return digits + " (" + sign + std::to_string(whole) + "." + (cents < 10 ? "0" : "") +
         std::to_string(cents) + ")";
}

}  // namespace

std::string RegisterText(const _Register& reg) {
  std::string text(reg.data, kRegisterDataSize);
  for (char& c : text)
    if (c == 0) c = '0';
  return text;
}

std::string RegisterFields(const _Register& reg) {
  const std::string layout = Field(reg, 2, 2);
  if (layout == "AG")
    return "AG  code " + Field(reg, 5, 6) + "  section " + Field(reg, 11, 3) + "  price " +
           Price(Field(reg, 14, 7)) + "  name \"" + AgName(reg) + "\"  digitA " + Field(reg, 61, 1) +
           "  number4 " + Field(reg, 62, 4) + "  date " + Field(reg, 79, 6) + "  digitB " +
           Field(reg, 114, 1);
  return "L2  code " + Field(reg, 7, 6) + "  section " + Field(reg, 13, 3) + "  price " +
         Price(Field(reg, 88, 8)) + "  name \"" + L2Name(reg) + "\"  number9 " + Field(reg, 64, 9) +
         "  digitA " + Field(reg, 73, 1) + "  date " + Field(reg, 74, 6) + "  number4 " +
         Field(reg, 80, 4) + "  digitB " + Field(reg, 86, 1) + "  digitC " + Field(reg, 121, 1);
}
