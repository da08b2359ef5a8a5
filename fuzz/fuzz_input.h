// The fuzzer's bytes taken apart into the values a target needs. Past the end every value is 0
// and every text empty, so a target never reads beyond what it was given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/wide_text.h"

typedef std::basic_string<WideChar> WideString;

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::size_t Remaining() const { return size_ - at_; }

  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

  std::int32_t Int() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
    return static_cast<std::int32_t>(v);
  }

  // Bytes up to the next `end` byte (dropped) or the end of the input.
  std::string Until(char end) {
    std::string s;
    while (at_ < size_ && data_[at_] != static_cast<std::uint8_t>(end)) s += static_cast<char>(data_[at_++]);
    if (at_ < size_) ++at_;
    return s;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// `size` bytes read as little-endian 16-bit units; a last odd byte is dropped.
inline WideString WideFromBytes(const std::uint8_t* data, std::size_t size) {
  WideString w;
  for (std::size_t i = 0; i + 1 < size; i += 2)
    w += static_cast<WideChar>(data[i] | (data[i + 1] << 8));
  return w;
}

// `text` in an array of its own exact size, with its terminator or without, so that the sanitizers
// see a read past it.
inline std::vector<WideChar> ExactCopy(const WideString& text, bool terminated) {
  return std::vector<WideChar>(text.c_str(), text.c_str() + text.size() + (terminated ? 1 : 0));
}
