// A wide text as the bytes of a UTF-16 file, as the Windows tests write items and scales files.
#pragma once

#include <string>

// Each code unit low byte first (or high byte first), after the byte-order mark when asked.
inline std::string Utf16Bytes(const std::wstring& text, bool bigEndian = false, bool mark = false) {
  std::string bytes;
  if (mark) bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (wchar_t c : text) {
    const char low = static_cast<char>(c & 0xFF), high = static_cast<char>((c >> 8) & 0xFF);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}
