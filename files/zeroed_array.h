// Arrays read from the files are allocated zero-filled and may be too large to have: then the
// reader gets null, never an exception (none may leave the library).
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

// A new zero-filled array of `count` T, released with delete[]; null when it cannot be had.
template <typename T>
T* NewZeroedArray(std::size_t count) {
  // The array-new's own size check throws even in its nothrow form, so sizes past it never
  // reach it.
  if (count > static_cast<std::size_t>(PTRDIFF_MAX) / sizeof(T)) return nullptr;
  return new (std::nothrow) T[count]();
}
