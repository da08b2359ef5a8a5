// The 16-bit text unit of the records. wchar_t is 16 bits on Windows; the native build of the
// portable code uses char16_t, which has the same size and meaning there.
#pragma once

#ifdef _WIN32
typedef wchar_t WideChar;
#define BX_W(s) L##s
#else
typedef char16_t WideChar;
#define BX_W(s) u##s
#endif

static_assert(sizeof(WideChar) == 2, "texts are UTF-16 code units");

#include <cstddef>

// Number of code units before the terminating zero; a null text counts as empty.
inline std::size_t WideLength(const WideChar* text) {
  std::size_t n = 0;
  if (text)
    while (text[n]) ++n;
  return n;
}
