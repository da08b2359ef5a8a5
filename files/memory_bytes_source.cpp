/*
 * Serves a byte vector through the rewind and read calls of an ItemsSource, keeping the position
 * in the caller's MemoryBytes.
 */
#include "files/memory_bytes_source.h"

#include <cstring>

namespace {

bool Rewind(void* context) {
  static_cast<MemoryBytes*>(context)->at = 0;
  return true;
}

bool Read(void* context, unsigned char* buffer, std::size_t size, std::size_t* got) {
  auto* m = static_cast<MemoryBytes*>(context);
  const std::size_t left = m->bytes->size() - m->at;
  *got = size < left ? size : left;
  // At the end nothing is copied, and a count of 0 still returns true.
  if (*got) std::memcpy(buffer, m->bytes->data() + m->at, *got);
  m->at += *got;
  return true;
}

}  // namespace

ItemsSource MemoryBytesSource(MemoryBytes* memory, AnsiLineDecoder ansi) {
  memory->at = 0;
  return ItemsSource{memory, &Rewind, &Read, ansi};
}
