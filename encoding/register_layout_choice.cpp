// Which layout a code page gets, and the one entry the batch converts items through.
#include "encoding/register_layouts.h"

RegisterLayout LayoutForCodePage(unsigned codePage) {
  return (codePage == 936 || codePage == 950) ? RegisterLayout::L2 : RegisterLayout::AG;
}

_Register MakeRegister(RegisterLayout layout, const _Item& item) {
  return layout == RegisterLayout::L2 ? MakeRegisterL2(item) : MakeRegisterAG(item);
}
