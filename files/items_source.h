// Where the items reader gets its bytes: the Windows layer supplies an open file, tests supply
// memory. The reader reads the source twice (count, then parse), so it must be able to start over.
#pragma once

#include <cstddef>

struct ItemsSource {
  void* context;
  // Back to the first byte; false when the source cannot start over.
  bool (*rewind)(void* context);
  // Up to `size` next bytes into `buffer`; the number taken, 0 at the end or on a read error.
  std::size_t (*read)(void* context, unsigned char* buffer, std::size_t size);
};
