// One line of the items file becomes one item: comma-separated values in a fixed column order.
#pragma once

#include <cstddef>
#include "core/records.h"
#include "core/wide_text.h"

// Each item owns 1073 characters of the item text block: its name, date and text, each with a
// terminator, at fixed places.
enum {
  kItemNameUnits = 36,
  kItemDateUnits = 10,
  kItemTextUnits = 1024,
  kItemNameAt = 0,
  kItemDateAt = kItemNameAt + kItemNameUnits + 1,
  kItemTextAt = kItemDateAt + kItemDateUnits + 1,
  kItemBlockUnits = kItemTextAt + kItemTextUnits + 1,
};
static_assert(kItemBlockUnits * 2 == 2146, "2146 bytes of texts per item");

// The values of a line, one after the other: a run of commas is one separator, and the line end
// stays with the last value.
class ItemValueCursor {
 public:
  explicit ItemValueCursor(const WideChar* line) : at_(line) {}
  // The next value and its length; false after the last.
  bool Next(const WideChar** value, std::size_t* length);

 private:
  const WideChar* at_;
};

// Fills `item` and its zero-filled `texts` part from the zero-terminated `line`. A run of commas
// is one separator, so an empty value shifts the later ones a column left; the line end stays
// with the last value. Fields whose column is missing are left as they are. False, touching
// nothing, when the line holds no value at all.
bool ItemLineParse(const WideChar* line, _Item* item, WideChar* texts);

enum class ItemLineKind {
  NoValue,  // nothing but commas before its end: the whole file then counts as holding no items
  Blank,    // nothing but white space and commas: no item, no slot
  Item,
};

ItemLineKind ClassifyItemLine(const WideChar* line);
