// The item (article) record that hosts pass to ItemsSend, 48 bytes per record in the 32-bit ABI.
#pragma once

#include <cstddef>
#include "interface/wide_text.h"

struct _Item {
  int code;
  int section;
  double price;
  WideChar* name;
  int digitA;
  int number4;
  WideChar* date;
  int digitB;
  int number9;
  int digitC;
  WideChar* text;  // carried for the host; no layout reads it
};

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(_Item) == 48, "_Item is 48 bytes");
static_assert(offsetof(_Item, code) == 0, "");
static_assert(offsetof(_Item, section) == 4, "");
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
