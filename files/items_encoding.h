// The encodings an items file may come in. A file with FF FE in front is read as the UTF-16 it
// was always meant to be; any other is recognised by its mark or its bytes and read as what it
// is, so that a file saved by any common editor gives the same items.
#pragma once

#include <cstddef>
#include "files/items_source.h"

enum class ItemsEncoding {
  Utf16LeMarked,  // FF FE: its first two bytes are skipped as the mark
  Utf16Le,        // no mark, zero bytes in the odd places of its first line
  Utf16Be,        // FE FF
  Utf8Marked,     // EF BB BF
  Utf8,           // no mark, valid UTF-8 throughout
  Ansi,           // anything else: the Windows ANSI code page
};

// Bytes at the start that are the mark, not text.
std::size_t ItemsEncodingMarkBytes(ItemsEncoding encoding);

// How a user would name it, for messages.
const char* ItemsEncodingName(ItemsEncoding encoding);

// Looks at the start of the source and, when it carries no mark, through all of it. False when
// the source cannot be read.
bool DetectItemsEncoding(const ItemsSource& source, ItemsEncoding* encoding);

// For a file without a mark that is read in the ANSI code page: whether it is more likely UTF-8
// with a few broken bytes (it holds at least one well-formed sequence of two bytes or more), and
// then the 1-based line of its first broken byte in `*line`. False when it does not look so or
// the source cannot be read.
bool FindBrokenUtf8(const ItemsSource& source, int* line);
