// The numbers of the items file: integer columns and the price. Both read a leading number and
// ignore what follows it, so "12kg" is 12 and "abc" is 0. With the questions a check asks of a
// value: whether its reader reads all of it. The reading itself is ScanLeadingNumber
// (core/number_scan.h), shared with the register fields' ReadNumber.
#pragma once

#include <cstddef>
#include "core/wide_text.h"

// Space, tab, CR, LF, vertical tab, form feed: the white space that number reading skips.
bool IsItemSpace(WideChar c);

// Optional white space, an optional sign, decimal digits of any script; clamped to 32 bits.
int ReadInteger(const WideChar* value, std::size_t length);

// Whether ReadInteger reads the whole value: one number of digits of any script, with an
// optional sign and white space around it.
bool IsWholeInteger(const WideChar* value, std::size_t length);

// The same with the digits 0-9 only, as the configuration's integers are read: the profile
// calls know no other digits.
bool IsWholeAsciiInteger(const WideChar* value, std::size_t length);

// Optional white space, an optional sign, digits with an optional "." fraction and an optional
// exponent. The separator is always ".", whatever the process locale says; 0.0 when nothing fits.
double ReadPrice(const WideChar* value, std::size_t length);
