// The AG layout ("00AGM"), used on every code page but the Chinese ones: the name as 8-bit text.
#include "encoding/register_layouts.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "encoding/date_field.h"
#include "encoding/register_writer.h"
#include "core/narrow_text.h"

namespace {

constexpr std::size_t kAgNameWidth = 20;

}  // namespace

_Register MakeRegisterAG(_Item item) {
  _Register reg{};
  RegisterWriter w(reg.data);
  w.Text("00");  // master address, stamped at send time
  w.Text("AG");
  w.Text("M");   // this and the next character are overwritten by the group at send time
  w.Unsigned(static_cast<std::uint32_t>(item.code), 6);
  w.Unsigned(static_cast<std::uint32_t>(item.section), 3);
  w.Signed(PriceHundredths(item.price), 7);
  const std::unique_ptr<char[]> name = NarrowText(item.name);
  const std::size_t nameLength = std::min(std::strlen(name.get()), kAgNameWidth);
  w.Bytes(name.get(), nameLength);
  w.Repeat(' ', kAgNameWidth - nameLength);
  w.Repeat(' ', 20);
  w.Signed(item.digitA, 1);
  w.Signed(item.number4, 4);
  w.Repeat('0', 13);
  const DateField date = EncodeDate(item.date);
  w.Bytes(date.data(), date.size());
  w.Repeat('0', 29);
  w.Signed(item.digitB, 1);
  w.Repeat('0', 15);
  assert(w.Position() == kRegisterDataSize);
  return reg;
}
