// Small helpers shared by the encoding tests: wide texts from code unit lists, and byte texts
// written as readable hex for failure messages.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/wide_text.h"

// A zero-terminated wide text holding `units`.
inline std::vector<WideChar> WideOf(const std::vector<unsigned>& units) {
  std::vector<WideChar> text;
  for (unsigned u : units) text.push_back(static_cast<WideChar>(u));
  text.push_back(0);
  return text;
}

inline std::vector<WideChar> WideOf(std::initializer_list<unsigned> units) {
  return WideOf(std::vector<unsigned>(units));
}

inline std::vector<WideChar> Repeated(unsigned unit, std::size_t count) {
  std::vector<WideChar> text(count, static_cast<WideChar>(unit));
  text.push_back(0);
  return text;
}

// "41 0A 42 ..." for any bytes, zero bytes included.
inline std::string Hex(const char* bytes, std::size_t size) {
  std::string out;
  char two[4];
  for (std::size_t i = 0; i < size; ++i) {
    std::snprintf(two, sizeof two, "%02X", static_cast<unsigned char>(bytes[i]));
    if (i) out += ' ';
    out += two;
  }
  return out;
}

inline std::string Hex(const std::string& bytes) { return Hex(bytes.data(), bytes.size()); }

// The code units of a zero-terminated text as "U+0041 U+4E2D", for failure messages.
inline std::string UnitsText(const std::vector<WideChar>& text) {
  std::string out;
  char unit[8];
  for (WideChar u : text) {
    if (u == 0) break;
    std::snprintf(unit, sizeof unit, "U+%04X", static_cast<unsigned>(u));
    if (!out.empty()) out += ' ';
    out += unit;
  }
  return out.empty() ? std::string("(empty)") : out;
}
