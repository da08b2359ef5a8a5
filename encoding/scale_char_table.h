// The scale's character numbers for the hanzi of GB 2312 (rows 16 to 87): the L2 layout sends a
// Chinese name as these numbers, not as any code page's bytes.
#pragma once

#include "core/wide_text.h"

struct ScaleChar {
  int unicode;      // UTF-16 code unit, U+4E00 to U+9FA0
  int scaleNumber;  // 100 x GB 2312 row + cell, 1601 to 8794
};

enum { kScaleCharCount = 6763 };

// Sorted by unicode, ascending, no duplicates. Generated data (scale_char_table.cpp).
extern const ScaleChar ScaleCharTable[kScaleCharCount];

// The row for `unit`, or null when the character is not a GB 2312 hanzi.
const ScaleChar* FindScaleChar(WideChar unit);
