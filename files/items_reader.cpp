#include "files/items_reader.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include "files/line_reader.h"
#include "files/zeroed_array.h"

int ItemsRead(const ItemsSource& source, _Item** items, WideChar** textBlock) {
  *items = nullptr;
  *textBlock = nullptr;
  LineReader reader(source);
  WideChar line[kLineUnits];

  if (!reader.Restart()) return 0;
  std::size_t count = 0;
  while (reader.ReadLine(line) != 0) ++count;

  // Both arrays at their exact size, once; sizes that cannot be had are treated like memory
  // that cannot be had.
  if (count > INT_MAX || count > SIZE_MAX / kItemBlockUnits) return 0;
  _Item* slots = NewZeroedArray<_Item>(count);
  WideChar* texts = NewZeroedArray<WideChar>(count * kItemBlockUnits);
  if (!slots || !texts || !reader.Restart()) {
    ItemsRelease(slots, texts);
    return 0;
  }

  std::size_t slot = 0;
  bool everyLineHasValues = true;
  // The file cannot change between the passes (writers are shut out), but the slots are never
  // overrun all the same.
  for (std::size_t n = 0; n < count && reader.ReadLine(line) != 0; ++n) {
    if (ItemLineParse(line, &slots[slot], texts + slot * kItemBlockUnits))
      ++slot;
    else
      everyLineHasValues = false;
  }
  *items = slots;
  *textBlock = texts;
  return everyLineHasValues ? static_cast<int>(count) : 0;
}

void ItemsRelease(_Item* items, WideChar* textBlock) {
  delete[] items;
  delete[] textBlock;
}
