// The item's side of a field: its name, its number, and the characters a numeric field receives.
#include "encoding/register_field.h"

#include "encoding/number_text.h"

// The pointers returned are string literals, so they last for the whole program and nobody
// releases them.
const char* ItemFieldName(ItemField field) {
  switch (field) {
    case ItemField::Code: return "code";
    case ItemField::Section: return "section";
    case ItemField::Price: return "price";
    case ItemField::Name: return "name";
    case ItemField::DigitA: return "digitA";
    case ItemField::Number4: return "number4";
    case ItemField::Date: return "date";
    case ItemField::DigitB: return "digitB";
    case ItemField::Number9: return "number9";
    case ItemField::DigitC: return "digitC";
    case ItemField::Text: return "text";
    case ItemField::None: break;
  }
  return "";
}

// Price is the one field converted on the way. The result is signed for every field; the rule that
// FieldNumberText applies afterwards decides how a negative number is written.
std::int32_t ItemNumber(const _Item& item, ItemField field) {
  switch (field) {
    case ItemField::Code: return item.code;
    case ItemField::Section: return item.section;
    case ItemField::Price: return PriceHundredths(item.price);
    case ItemField::DigitA: return item.digitA;
    case ItemField::Number4: return item.number4;
    case ItemField::DigitB: return item.digitB;
    case ItemField::Number9: return item.number9;
    case ItemField::DigitC: return item.digitC;
    case ItemField::Name:
    case ItemField::Date:
    case ItemField::Text:
    case ItemField::None: break;
  }
  return 0;
}

// The cut keeps the leading characters and drops the low digits. For a width of 3, 7 becomes "007"
// and 12345 becomes "123". A negative number under Unsigned is first reinterpreted as 32 bits, so
// -1 prints as 4294967295 and is cut to "429"; under the signed rules -5 in a width of 4 is
// "-005".
std::string FieldNumberText(const RegisterField& field, std::int32_t number) {
  const int width = static_cast<int>(field.width);
  // printf pads to the width, so the text is never shorter; longer is cut.
  const std::string text = field.rule == FieldRule::Unsigned
                               ? PrintfUnsigned(static_cast<std::uint32_t>(number), width)
                               : PrintfSigned(number, width);
  return text.substr(0, field.width);
}
