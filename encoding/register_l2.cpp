// The L2 layout ("00L200M"), used on the Chinese code pages: the name in the scale's own
// double-byte character numbers.
#include "encoding/register_layouts.h"

#include "encoding/cjk_name.h"
#include "encoding/date_field.h"
#include "encoding/register_writer.h"

_Register MakeRegisterL2(_Item item) {
  _Register reg{};
  RegisterWriter w(reg.data);
  w.Text("00");  // master address, stamped at send time
  w.Text("L2");
  w.Text("00");  // group, stamped at send time
  w.Text("M");
  w.Unsigned(static_cast<std::uint32_t>(item.code), 6);
  w.Unsigned(static_cast<std::uint32_t>(item.section), 3);
  const NameField name = EncodeCjkName(item.name);
  w.Bytes(name.data(), name.size());
  w.Repeat('0', 12);
  w.Signed(item.number9, 9);
  w.Signed(item.digitA, 1);
  const DateField date = EncodeDate(item.date);
  w.Bytes(date.data(), date.size());
  w.Signed(item.number4, 4);
  w.Text("00");
  w.Signed(item.digitB, 1);
  w.Text("0");
  w.Signed(PriceHundredths(item.price), 8);
  w.Repeat('0', 25);
  w.Signed(item.digitC, 1);
  w.Repeat('0', 8);
  assert(w.Position() == kRegisterDataSize);
  return reg;
}
