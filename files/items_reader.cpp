#include "files/items_reader.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include "files/items_encoding.h"
#include "files/line_reader.h"
#include "files/zeroed_array.h"

int ItemsRead(const ItemsSource& source, _Item** items, WideChar** textBlock) {
  *items = nullptr;
  *textBlock = nullptr;
  ItemsEncoding encoding;
  if (!DetectItemsEncoding(source, &encoding)) return 0;
  LineReader reader(source, encoding);
  WideChar line[kLineUnits];

  if (!reader.Restart()) return 0;
  std::size_t count = 0;
  while (reader.ReadLine(line) != 0) ++count;
  if (reader.Failed()) return 0;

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
  std::size_t lines = 0;
  // The file cannot change between the passes (writers are shut out), but the slots are never
  // overrun all the same.
  for (; lines < count && reader.ReadLine(line) != 0; ++lines) {
    switch (ClassifyItemLine(line)) {
      case ItemLineKind::NoValue:
        everyLineHasValues = false;
        break;
      case ItemLineKind::Blank:
        break;
      case ItemLineKind::Item:
        ItemLineParse(line, &slots[slot], texts + slot * kItemBlockUnits);
        ++slot;
        break;
    }
  }
  // A pass that ended early read the file only in part: those are not the file's items.
  if (reader.Failed() || lines != count) {
    ItemsRelease(slots, texts);
    return 0;
  }
  *items = slots;
  *textBlock = texts;
  return everyLineHasValues ? static_cast<int>(slot) : 0;
}

void ItemsRelease(_Item* items, WideChar* textBlock) {
  delete[] items;
  delete[] textBlock;
}
