// Prints a register field by field from its layout's table, names decoded by their rule.
#include "tools/register_fields.h"

#include <cstdlib>
#include "encoding/field_limits.h"
#include "encoding/register_layouts.h"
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

std::string NarrowName(const _Register& reg, const RegisterField& f) {
  std::string name;
  const std::size_t length = WithoutPadding(reg, f.offset, f.width);
  for (std::size_t i = 0; i < length; ++i) name += Byte(static_cast<unsigned char>(reg.data[f.offset + i]));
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

std::string CjkName(const _Register& reg, const RegisterField& f) {
  std::string name;
  const char* field = reg.data + f.offset;
  const std::size_t length = WithoutPadding(reg, f.offset, f.width);
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char b = static_cast<unsigned char>(field[i]);
    if (i + 1 < length) {
      if (unsigned c = ScaleCharacter(b, static_cast<unsigned char>(field[i + 1]))) {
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

// "  name value" for one field of the item, read back by its rule.
std::string Shown(const _Register& reg, const RegisterField& f) {
  std::string value;
  switch (f.rule) {
    case FieldRule::Price: value = Price(Field(reg, f.offset, f.width)); break;
    case FieldRule::NarrowName: value = "\"" + NarrowName(reg, f) + "\""; break;
    case FieldRule::CjkName: value = "\"" + CjkName(reg, f) + "\""; break;
    default: value = Field(reg, f.offset, f.width); break;
  }
  return std::string("  ") + ItemFieldName(f.item) + " " + value;
}

// The item's key fields lead, wherever they lie; the others follow in register order.
const ItemField kLeading[] = {ItemField::Code, ItemField::Section, ItemField::Price};

bool IsLeading(ItemField item) {
  for (ItemField key : kLeading)
    if (key == item) return true;
  return false;
}

}  // namespace

std::string RegisterText(const _Register& reg) {
  std::string text(reg.data, kRegisterDataSize);
  for (char& c : text)
    if (c == 0) c = '0';
  return text;
}

std::string RegisterFields(const _Register& reg) {
  const RegisterLayout layout = LayoutOfRegister(reg);
  std::string line;
  for (const RegisterField& f : LayoutFields(layout))
    if (f.rule == FieldRule::Mark) line = f.text;
  for (ItemField key : kLeading)
    if (const RegisterField* f = FindRegisterField(layout, key)) line += Shown(reg, *f);
  for (const RegisterField& f : LayoutFields(layout))
    if (f.item != ItemField::None && !IsLeading(f.item)) line += Shown(reg, f);
  return line;
}
