// A register layout as a table of fields: where each one lies, how wide it is and how it is
// written. The writer writes from the table, the field printer and the items check read it, so a
// layout is stated once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include "core/records.h"
#include "encoding/cjk_name.h"
#include "encoding/date_field.h"

// The fields of `_Item`, in the record's order (which the items file's columns follow too).
enum class ItemField {
  Code, Section, Price, Name, DigitA, Number4, Date, DigitB, Number9, DigitC, Text,
  None,  // fixed text, no field of the item
};

// How a field is written.
enum class FieldRule {
  Mark,        // the layout's name, fixed text
  Fixed,       // fixed text
  Unsigned,    // "%0<width>u", cut to the width
  Signed,      // "%0<width>d", cut to the width
  Price,       // the price in hundredths, "%0<width>d", cut to the width
  Date,        // the six characters of EncodeDate
  NarrowName,  // NarrowText's first <width> bytes, spaces after
  CjkName,     // the 36 bytes of EncodeCjkName, zero bytes included
};

struct RegisterField {
  ItemField item;     // None for fixed text
  std::size_t offset;
  std::size_t width;
  FieldRule rule;
  const char* text;   // the Mark and Fixed rules' characters, `width` of them; else null
};

struct RegisterFieldTable {
  const RegisterField* fields;
  std::size_t count;

  const RegisterField* begin() const { return fields; }
  const RegisterField* end() const { return fields + count; }
};

// Whether `fields` lie end to end from 0 to 130, every fixed text has its field's width and the
// date and L2 name fields the width of their encoders: the layouts assert it at compile time.
template <std::size_t N>
constexpr bool TilesRegister(const RegisterField (&fields)[N]) {
  std::size_t at = 0;
  for (const RegisterField& f : fields) {
    if (f.offset != at || f.width == 0) return false;
    const bool fixed = f.rule == FieldRule::Mark || f.rule == FieldRule::Fixed;
    if (fixed != (f.text != nullptr) || fixed != (f.item == ItemField::None)) return false;
    if (fixed) {
      std::size_t length = 0;
      while (f.text[length] != 0) ++length;
      if (length != f.width) return false;
    }
    if (f.rule == FieldRule::Date && f.width != std::tuple_size<DateField>::value) return false;
    if (f.rule == FieldRule::CjkName && f.width != std::tuple_size<NameField>::value) return false;
    at += f.width;
  }
  return at == kRegisterDataSize;
}

// "code", "section", ... as the record names them; "" for None.
const char* ItemFieldName(ItemField field);

// The number a numeric field writes for `item`: the integer as it is, the price in hundredths
// (PriceHundredths). 0 for the text fields.
std::int32_t ItemNumber(const _Item& item, ItemField field);

// The `width` characters a numeric field (Unsigned, Signed, Price) receives for `number`: its
// printf text, cut.
std::string FieldNumberText(const RegisterField& field, std::int32_t number);
