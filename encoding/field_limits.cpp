// A numeric field's width as the numbers it holds.
#include "encoding/field_limits.h"

#include <cstdlib>

namespace {

std::int64_t Nines(std::size_t count) {
  std::int64_t n = 0;
  for (std::size_t i = 0; i < count; ++i) n = n * 10 + 9;
  return n;
}

std::string PriceText(std::int64_t hundredths) {
  const std::int64_t magnitude = std::llabs(hundredths);
  const std::int64_t cents = magnitude % 100;
  return (hundredths < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." +
         (cents < 10 ? "0" : "") + std::to_string(cents);
}

}  // namespace

const RegisterField* FindRegisterField(RegisterLayout layout, ItemField item) {
  if (item == ItemField::None) return nullptr;
  for (const RegisterField& f : LayoutFields(layout))
    if (f.item == item) return &f;
  return nullptr;
}

NumberRange RangeOf(const RegisterField& field) {
  // Widths beyond ten digits hold every 32-bit number; the bound keeps the arithmetic in range.
  const std::size_t width = field.width < 11 ? field.width : 11;
  switch (field.rule) {
    case FieldRule::Unsigned:
      return {0, Nines(width)};
    case FieldRule::Signed:
    case FieldRule::Price:
      // printf counts the minus sign in the width.
      return {-Nines(width - 1), Nines(width)};
    default:
      return {0, 0};
  }
}

bool FieldHolds(const RegisterField& field, std::int32_t number) {
  const NumberRange range = RangeOf(field);
  // The "%u" fields write a negative number as its 32-bit unsigned counterpart.
  const std::int64_t written = field.rule == FieldRule::Unsigned
                                   ? static_cast<std::int64_t>(static_cast<std::uint32_t>(number))
                                   : number;
  return written >= range.least && written <= range.most;
}

std::string RangeText(const RegisterField& field) {
  const NumberRange range = RangeOf(field);
  if (field.rule == FieldRule::Price) return PriceText(range.least) + " to " + PriceText(range.most);
  return std::to_string(range.least) + " to " + std::to_string(range.most);
}
