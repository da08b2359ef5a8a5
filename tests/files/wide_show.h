// Wide texts as readable narrow text for test messages: ASCII as it is, CR and LF escaped,
// everything else as \uXXXX, a null text as "(null)".
#pragma once

#include <cstdio>
#include <string>
#include "core/wide_text.h"

inline std::string Show(const WideChar* text) {
  if (!text) return "(null)";
  std::string out;
  for (; *text; ++text) {
    const unsigned u = static_cast<unsigned>(*text) & 0xFFFF;
    if (u == '\r') {
      out += "\\r";
    } else if (u == '\n') {
      out += "\\n";
    } else if (u >= 0x20 && u < 0x7F) {
      out += static_cast<char>(u);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", u);
      out += escaped;
    }
  }
  return out;
}

inline std::string Show(const std::basic_string<WideChar>& text) { return Show(text.c_str()); }
