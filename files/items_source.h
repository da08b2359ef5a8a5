// Where the items reader gets its bytes: the Windows layer supplies an open file, tests supply
// memory. The reader reads the source more than once (the encoding, the count, the items), so it
// must be able to start over.
#pragma once

#include <cstddef>
#include "core/wide_text.h"

// Converts one line of bytes in the Windows ANSI code page into at most `room` code units and
// returns their number; sets *undecodable when some bytes are no character of the code page.
typedef std::size_t (*AnsiLineDecoder)(const unsigned char* bytes, std::size_t count,
                                       WideChar* units, std::size_t room, bool* undecodable);

struct ItemsSource {
  void* context;
  // Back to the first byte; false when the source cannot start over.
  bool (*rewind)(void* context);
  // Up to `size` next bytes into `buffer` and their number in *got, 0 at the end; false on a
  // read error.
  bool (*read)(void* context, unsigned char* buffer, std::size_t size, std::size_t* got);
  // For files in the ANSI code page; null reads every byte as the character of its number.
  AnsiLineDecoder ansi;
};
