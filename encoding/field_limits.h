// What a register field holds in full, asked by layout and item field: the items check holds each
// value against it, so that a value the scale would get cut is found before it is sent.
#pragma once

#include <cstdint>
#include <string>
#include "encoding/register_field.h"
#include "encoding/register_layouts.h"

// The field `item` goes to in `layout`, or null when the layout does not carry it (number9 and
// digitC in AG, text in both).
const RegisterField* FindRegisterField(RegisterLayout layout, ItemField item);

// The least and the most number a numeric field (Unsigned, Signed, Price) writes in full, the
// price in hundredths: an Unsigned field of width 6 holds 0 to 999999, a Signed one of width 4
// -999 to 9999, one of width 1 0 to 9 (a minus sign alone is all of "-1" it keeps). Other rules
// give 0 to 0.
struct NumberRange {
  std::int64_t least;
  std::int64_t most;
};
NumberRange RangeOf(const RegisterField& field);

// Whether `number` (as ItemNumber gives it) arrives whole in `field`, not cut.
bool FieldHolds(const RegisterField& field, std::int32_t number);

// The range as text: "0 to 999999", "-999 to 9999", a price of width 8
// "-99999.99 to 999999.99".
std::string RangeText(const RegisterField& field);
