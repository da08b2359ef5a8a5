// Which layout a code page gets, the one entry the batch converts items through, and a layout's
// table by name.
#include "encoding/register_layouts.h"

#include <cstring>

RegisterLayout LayoutForCodePage(unsigned codePage) {
  return (codePage == 936 || codePage == 950) ? RegisterLayout::L2 : RegisterLayout::AG;
}

_Register MakeRegister(RegisterLayout layout, const _Item& item) {
  return layout == RegisterLayout::L2 ? MakeRegisterL2(item) : MakeRegisterAG(item);
}

RegisterFieldTable LayoutFields(RegisterLayout layout) {
  return layout == RegisterLayout::L2 ? LayoutFieldsL2() : LayoutFieldsAG();
}

RegisterLayout LayoutOfRegister(const _Register& reg) {
  for (const RegisterField& f : LayoutFieldsAG()) {
    if (f.rule == FieldRule::Mark && std::memcmp(reg.data + f.offset, f.text, f.width) == 0)
      return RegisterLayout::AG;
  }
  return RegisterLayout::L2;
}
