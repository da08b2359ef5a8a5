/*
 * Splits a line into comma-separated values and stores them in the fields of an item, and tells
 * beforehand whether a line is an item at all. The line itself is never changed: the cursor hands
 * out pointers into it with lengths. Numbers are read straight from those slices, while the three
 * texts are copied into the caller's block and the item points there, so the block must live as
 * long as the item.
 */
#include "files/item_line.h"

#include <cstddef>
#include "files/number_read.h"

namespace {

// `area` needs room for `most` + 1 units, because the terminator comes after the longest copy.
WideChar* CopyCut(WideChar* area, const WideChar* value, std::size_t length, std::size_t most) {
  if (length > most) length = most;
  for (std::size_t i = 0; i < length; ++i) area[i] = value[i];
  area[length] = 0;
  return area;
}

std::size_t BeforeFirstCr(const WideChar* value, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i)
    if (value[i] == '\r') return i;
  return length;
}

}  // namespace

// The value is not zero-terminated, so callers must go by the length. ",,12,,5" gives "12", then
// "5", then false.
bool ItemValueCursor::Next(const WideChar** value, std::size_t* length) {
  while (*at_ == ',') ++at_;
  if (*at_ == 0) return false;
  *value = at_;
  while (*at_ != 0 && *at_ != ',') ++at_;
  *length = static_cast<std::size_t>(at_ - *value);
  return true;
}

// An empty line and ",,," are NoValue. One white-space character is enough to make " ,," Blank,
// and the first other character settles on Item.
ItemLineKind ClassifyItemLine(const WideChar* line) {
  ItemLineKind kind = ItemLineKind::NoValue;
  for (; *line; ++line) {
    if (*line == ',') continue;
    if (!IsItemSpace(*line)) return ItemLineKind::Item;
    kind = ItemLineKind::Blank;
  }
  return kind;
}

// "7,2,,350" has three values, so 350 lands in the third column, the price.
bool ItemLineParse(const WideChar* line, _Item* item, WideChar* texts) {
  ItemValueCursor values(line);
  const WideChar* value;
  std::size_t length;
  if (!values.Next(&value, &length)) return false;
  item->code = ReadInteger(value, length);

  // Values past the eleventh column are ignored.
  for (int column = 2; column <= 11 && values.Next(&value, &length); ++column) {
    switch (column) {
      case 2: item->section = ReadInteger(value, length); break;
      case 3: item->price = ReadPrice(value, length); break;
      case 4: item->name = CopyCut(texts + kItemNameAt, value, length, kItemNameUnits); break;
      case 5: item->digitA = ReadInteger(value, length); break;
      case 6: item->number4 = ReadInteger(value, length); break;
      case 7: item->date = CopyCut(texts + kItemDateAt, value, length, kItemDateUnits); break;
      case 8: item->digitB = ReadInteger(value, length); break;
      case 9: item->number9 = ReadInteger(value, length); break;
      case 10: item->digitC = ReadInteger(value, length); break;
      case 11:
        // The line end belongs to the last value, so without this cut a CR LF would become part of
        // the text.
        item->text = CopyCut(texts + kItemTextAt, value, BeforeFirstCr(value, length),
                             kItemTextUnits);
        break;
    }
  }
  return true;
}
