// What the soak's two sides agree on without talking: where scale i listens, and how register k
// of a batch is written and read back.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Scale i (from 0) listens on 127.0.(20 + i / 250).(1 + i % 250), port 3000.
inline std::string SoakAddress(int scale) {
  return "127.0." + std::to_string(20 + scale / 250) + "." + std::to_string(1 + scale % 250);
}

enum { kSoakPort = 3000, kSoakIndexAt = 12, kSoakIndexDigits = 6 };

// The 130 bytes of register k of batch `tag`: its index at kSoakIndexAt, some text, then zero
// bytes, which the send turns into "0".
inline void SoakRegister(unsigned tag, int k, char* data) {
  std::memset(data, 0, 130);
  char text[131];
  std::snprintf(text, sizeof text, "00SO%07uR%06d soak register", tag % 10000000u, k);
  std::memcpy(data, text, std::strlen(text));
}

// The index of a register as a scale received it; -1 when the bytes are no soak register.
inline int SoakIndex(const std::string& data) {
  if (data.size() != 130 || data[kSoakIndexAt - 1] != 'R') return -1;
  int k = 0;
  for (int i = 0; i < kSoakIndexDigits; ++i) {
    const char c = data[kSoakIndexAt + i];
    if (c < '0' || c > '9') return -1;
    k = k * 10 + (c - '0');
  }
  return k;
}
