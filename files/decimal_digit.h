// Integer columns of the items file accept the decimal digits of every script, not only 0-9:
// hosts in other regions write them with their own digits.
#pragma once

#include "core/wide_text.h"

// The value 0-9 of a decimal digit of any script in the basic plane, or -1.
int DecimalDigitValue(WideChar unit);
