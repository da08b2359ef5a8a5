// Fills a register's 130 characters left to right, field by field. Every numeric field receives
// the first `width` characters of its printf text, so overlong values are cut, never spilled.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "encoding/number_text.h"
#include "core/records.h"

class RegisterWriter {
 public:
  explicit RegisterWriter(char (&data)[kRegisterDataSize]) : data_(data) {}

  void Text(const char* text) { Bytes(text, std::strlen(text)); }

  void Repeat(char c, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) Put(c);
  }

  // Raw bytes, zero bytes included.
  void Bytes(const char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) Put(bytes[i]);
  }

  void Signed(std::int32_t value, int width) { Cut(PrintfSigned(value, width), width); }
  void Unsigned(std::uint32_t value, int width) { Cut(PrintfUnsigned(value, width), width); }

  std::size_t Position() const { return position_; }

 private:
  void Cut(const std::string& text, int width) {
    for (int i = 0; i < width; ++i) Put(static_cast<std::size_t>(i) < text.size() ? text[i] : ' ');
  }

  void Put(char c) {
    assert(position_ < kRegisterDataSize);
    if (position_ < kRegisterDataSize) data_[position_++] = c;
  }

  char (&data_)[kRegisterDataSize];
  std::size_t position_ = 0;
};
