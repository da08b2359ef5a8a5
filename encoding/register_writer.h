// Writes a register from its layout's field table: every field at its offset by its rule.
#pragma once

#include "core/records.h"
#include "encoding/register_field.h"

// The 130 characters of `item` in the layout of `fields` (a table that TilesRegister accepts),
// status 0. A null `name` or `date` reads as the empty text; the item is only read.
_Register WriteRegister(const RegisterFieldTable& fields, const _Item& item);
