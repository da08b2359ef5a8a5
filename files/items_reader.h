// The items file read into the records DataSend sends: the item array and the item text block
// its texts point into, both sized exactly by a first pass over the lines.
#pragma once

#include "core/records.h"
#include "files/item_line.h"
#include "files/items_source.h"
#include "core/wide_text.h"

// Reads every line of `source` (in whatever encoding it comes, see items_encoding.h) as one item
// and returns the number of items, or 0 when a line holds no value at all. A blank line (white
// space and commas only) is no item and takes no slot. Both arrays are handed out in *items and
// *textBlock (kItemBlockUnits characters per line), also when the result is 0; the caller
// releases them with ItemsRelease. When the source cannot be read, fails on any pass, or memory
// runs out, the result is 0 and both are null.
int ItemsRead(const ItemsSource& source, _Item** items, WideChar** textBlock);

// Releases what ItemsRead handed out; null pointers are ignored.
void ItemsRelease(_Item* items, WideChar* textBlock);
