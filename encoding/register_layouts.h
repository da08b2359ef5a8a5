// An item becomes one 130-character register: the L2 layout on Chinese code pages (936, 950),
// the AG layout on every other one.
#pragma once

#include "core/records.h"
#include "encoding/register_field.h"

// 130 characters in the layout's fields and status 0, whatever the item holds. A null `name` or
// `date` reads as the empty text. The item and its texts are only read.
_Register MakeRegisterL2(_Item item);
_Register MakeRegisterAG(_Item item);

// The layouts' field tables, left to right.
RegisterFieldTable LayoutFieldsL2();
RegisterFieldTable LayoutFieldsAG();

enum class RegisterLayout { L2, AG };

// 936 and 950 give L2; every other code page gives AG.
RegisterLayout LayoutForCodePage(unsigned codePage);

// The register of `item` in `layout`.
_Register MakeRegister(RegisterLayout layout, const _Item& item);

RegisterFieldTable LayoutFields(RegisterLayout layout);

// AG when `reg` carries the AG layout's mark, else L2.
RegisterLayout LayoutOfRegister(const _Register& reg);
