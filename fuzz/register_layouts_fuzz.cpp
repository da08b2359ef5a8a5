// Both register layouts over any line of the items file, stamped as a send stamps them.
// Promises: exactly 130 characters whatever the item holds; after the stamps no zero byte; the
// layout's mark survives the stamps; the date and (L2) name fields are those their encoders give.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "encoding/cjk_name.h"
#include "encoding/date_field.h"
#include "encoding/field_limits.h"
#include "encoding/register_layouts.h"
#include "files/item_line.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_input.h"
#include "send/transfer_registers.h"

namespace {

// Where `item`'s field of `layout` starts in `reg`.
const char* FieldIn(const _Register& reg, RegisterLayout layout, ItemField item) {
  return reg.data + FindRegisterField(layout, item)->offset;
}

void CheckStamped(const _Register& reg, int master, int group, const char* mark) {
  char data[kRegisterDataSize];
  std::memcpy(data, reg.data, sizeof data);
  StampRegister(data, master, group);
  FUZZ_CHECK(std::memchr(data, 0, sizeof data) == nullptr);
  char two[16];
  std::snprintf(two, sizeof two, "%02d", master);
  FUZZ_CHECK(data[0] == two[0] && data[1] == two[1]);
  std::snprintf(two, sizeof two, "%02d", group);
  FUZZ_CHECK(data[4] == two[0] && data[5] == two[1]);
  FUZZ_CHECK(data[2] == mark[0] && data[3] == mark[1]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WideString line = WideFromBytes(data, size);
  line.push_back(0);
  _Item item{};
  std::vector<WideChar> texts(kItemBlockUnits);
  if (!ItemLineParse(line.data(), &item, texts.data())) return 0;

  const _Register ag = MakeRegister(RegisterLayout::AG, item);
  const _Register l2 = MakeRegister(RegisterLayout::L2, item);
  FUZZ_CHECK(ag.status == 0 && l2.status == 0);
  FUZZ_CHECK(std::memcmp(ag.data, MakeRegisterAG(item).data, kRegisterDataSize) == 0);
  FUZZ_CHECK(std::memcmp(l2.data, MakeRegisterL2(item).data, kRegisterDataSize) == 0);

  const DateField date = EncodeDate(item.date);
  const char* agDate = FieldIn(ag, RegisterLayout::AG, ItemField::Date);
  const char* l2Date = FieldIn(l2, RegisterLayout::L2, ItemField::Date);
  FUZZ_CHECK(std::memcmp(agDate, date.data(), date.size()) == 0);
  FUZZ_CHECK(std::memcmp(l2Date, date.data(), date.size()) == 0);
  const NameField name = EncodeCjkName(item.name);
  const char* l2Name = FieldIn(l2, RegisterLayout::L2, ItemField::Name);
  FUZZ_CHECK(std::memcmp(l2Name, name.data(), name.size()) == 0);

  // Any master address and group, also those whose "%02d" text is longer than two.
  CheckStamped(ag, item.number9, item.digitC, "AG");
  CheckStamped(l2, item.number9, item.digitC, "L2");
  return 0;
}
