// The numbers of the items file: integer columns and the price. Both read a leading number and
// ignore what follows it, so "12kg" is 12 and "abc" is 0.
#pragma once

#include <cstddef>
#include "core/wide_text.h"

// Space, tab, CR, LF, vertical tab, form feed: the white space that number reading skips.
bool IsItemSpace(WideChar c);

// Optional white space, an optional sign, decimal digits of any script; clamped to 32 bits.
int ReadInteger(const WideChar* value, std::size_t length);

// Optional white space, an optional sign, digits with an optional "." fraction and an optional
// exponent. The separator is always ".", whatever the process locale says; 0.0 when nothing fits.
double ReadPrice(const WideChar* value, std::size_t length);
