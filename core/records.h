// The records that cross the library's boundary, as the public header defines them. Hosts pass
// arrays of them by pointer, so the layout is the 32-bit ABI: fields in that order, default
// alignment, checked here.
#pragma once

#include <cstddef>
#include <type_traits>
#include "core/wide_text.h"
#include "include/brontelix.h"

// Both names must be one type, not just one size, so that a record's text pointers pass to code
// taking WideChar without a cast.
static_assert(std::is_same<WideChar, BrontelixChar>::value, "records carry the library's text unit");

// The operand of sizeof is never evaluated, so the null pointer is not dereferenced.
enum { kRegisterDataSize = sizeof(static_cast<_Register*>(nullptr)->data) };
static_assert(kRegisterDataSize == 130, "a register is 130 characters");

#if defined(_WIN32) && !defined(_WIN64)
// Nine four-byte fields, pointers included, give 9 x 4 = 36; wider pointers would break this,
// hence the 32-bit condition.
static_assert(sizeof(_Scale) == 36, "_Scale is 36 bytes");
static_assert(offsetof(_Scale, MasterAddress) == 0, "");
static_assert(offsetof(_Scale, IpAddress) == 4, "");
static_assert(offsetof(_Scale, TxPort) == 8, "");
static_assert(offsetof(_Scale, RxPort) == 12, "");
static_assert(offsetof(_Scale, Model) == 16, "");
static_assert(offsetof(_Scale, Display) == 20, "");
static_assert(offsetof(_Scale, Sections) == 24, "");
static_assert(offsetof(_Scale, Group) == 28, "");
static_assert(offsetof(_Scale, LogsPath) == 32, "");
static_assert(sizeof(_Register) == 136, "_Register is 136 bytes");
static_assert(offsetof(_Register, data) == 0, "");
// The data ends at byte 130; two bytes of padding bring the status to 132, the next multiple of
// four.
static_assert(offsetof(_Register, status) == 132, "");
static_assert(sizeof(_Item) == 48, "_Item is 48 bytes");
static_assert(offsetof(_Item, code) == 0, "");
static_assert(offsetof(_Item, section) == 4, "");
// Code and section fill bytes 0 to 7, so the eight-byte price is aligned without padding, and the
// size of 48 keeps it so in an array.
static_assert(offsetof(_Item, price) == 8, "");
static_assert(offsetof(_Item, name) == 16, "");
static_assert(offsetof(_Item, digitA) == 20, "");
static_assert(offsetof(_Item, number4) == 24, "");
static_assert(offsetof(_Item, date) == 28, "");
static_assert(offsetof(_Item, digitB) == 32, "");
static_assert(offsetof(_Item, number9) == 36, "");
static_assert(offsetof(_Item, digitC) == 40, "");
static_assert(offsetof(_Item, text) == 44, "");
#endif

// Checked on every platform, unlike the records above: six fields four bytes apart, the same in
// 32-bit and 64-bit builds.
static_assert(sizeof(_ScaleOutcome) == 24, "_ScaleOutcome is 24 bytes");
static_assert(offsetof(_ScaleOutcome, size) == 0, "");
static_assert(offsetof(_ScaleOutcome, outcome) == 4, "");
static_assert(offsetof(_ScaleOutcome, accepted) == 8, "");
static_assert(offsetof(_ScaleOutcome, passedOver) == 12, "");
static_assert(offsetof(_ScaleOutcome, total) == 16, "");
static_assert(offsetof(_ScaleOutcome, milliseconds) == 20, "");
