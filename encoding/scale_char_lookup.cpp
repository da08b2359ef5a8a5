// Exact-match search in ScaleCharTable; the table's order makes a binary search valid.
#include "encoding/scale_char_table.h"

#include <algorithm>

const ScaleChar* FindScaleChar(WideChar unit) {
  const int code = static_cast<int>(unit);
  const ScaleChar* end = ScaleCharTable + kScaleCharCount;
  const ScaleChar* row = std::lower_bound(
      ScaleCharTable, end, code, [](const ScaleChar& r, int c) { return r.unicode < c; });
  return (row != end && row->unicode == code) ? row : nullptr;
}
