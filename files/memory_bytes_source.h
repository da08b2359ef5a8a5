// Bytes already in memory read as an items source: a file the tool has made but not yet written,
// or a sheet it read whole.
#pragma once

#include <cstddef>
#include <vector>
#include "files/items_source.h"

// Where a memory source stands; it must outlive the reading.
struct MemoryBytes {
  const std::vector<unsigned char>* bytes;
  std::size_t at;
};

// A source over `memory` (which starts over at its first byte), with `ansi` for ANSI files.
ItemsSource MemoryBytesSource(MemoryBytes* memory, AnsiLineDecoder ansi);
