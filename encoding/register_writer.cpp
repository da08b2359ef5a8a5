// The rules of the field table, applied field by field.
#include "encoding/register_writer.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <memory>

#include "encoding/cjk_name.h"
#include "encoding/date_field.h"
#include "core/narrow_text.h"

namespace {

// The layouts' tables pass TilesRegister at compile time, so `count` is the field's width.
void Put(_Register& reg, const RegisterField& f, const char* bytes, std::size_t count) {
  assert(count == f.width);
  std::memcpy(reg.data + f.offset, bytes, std::min(count, f.width));
}

void WriteField(_Register& reg, const RegisterField& f, const _Item& item) {
  // A field of some other table that would reach past the 130 characters is left out.
  if (f.offset > kRegisterDataSize || f.width > kRegisterDataSize - f.offset) return;
  switch (f.rule) {
    case FieldRule::Mark:
    case FieldRule::Fixed:
      Put(reg, f, f.text, f.width);
      return;
    case FieldRule::Unsigned:
    case FieldRule::Signed:
    case FieldRule::Price: {
      const std::string text = FieldNumberText(f, ItemNumber(item, f.item));
      Put(reg, f, text.data(), text.size());
      return;
    }
    case FieldRule::Date: {
      const DateField date = EncodeDate(item.date);
      Put(reg, f, date.data(), date.size());
      return;
    }
    case FieldRule::NarrowName: {
      const std::unique_ptr<char[]> name = NarrowText(item.name);
      const std::size_t length = std::min(std::strlen(name.get()), f.width);
      char* field = reg.data + f.offset;
      std::memcpy(field, name.get(), length);
      std::memset(field + length, ' ', f.width - length);
      return;
    }
    case FieldRule::CjkName: {
      const NameField name = EncodeCjkName(item.name);
      Put(reg, f, name.data(), name.size());
      return;
    }
  }
}

}  // namespace

_Register WriteRegister(const RegisterFieldTable& fields, const _Item& item) {
  _Register reg{};
  for (const RegisterField& f : fields) WriteField(reg, f, item);
  return reg;
}
