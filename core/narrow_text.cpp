#include "core/narrow_text.h"

std::unique_ptr<char[]> NarrowText(const WideChar* text) {
  std::size_t units = WideLength(text);
  std::unique_ptr<char[]> out(new char[units + 1]);
  std::size_t n = 0;
  // A code unit whose low byte is zero ends the text, and everything after it.
  while (n < units && (text[n] & 0xFF) != 0) {
    out[n] = static_cast<char>(text[n] & 0xFF);
    ++n;
  }
  out[n] = '\0';
  return out;
}
