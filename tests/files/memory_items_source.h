// Items file contents held in memory, handed out in chunks of a chosen size so that character
// pairs straddle reads the way they may from a file.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "files/items_source.h"
#include "core/wide_text.h"

typedef std::basic_string<WideChar> WideString;

// The bytes of a file holding `text` as UTF-16 little-endian, after the mark FF FE if asked.
inline std::vector<unsigned char> ItemsFileBytes(const WideString& text, bool mark = true) {
  std::vector<unsigned char> bytes;
  if (mark) bytes = {0xFF, 0xFE};
  for (WideChar c : text) {
    const unsigned u = static_cast<unsigned>(c) & 0xFFFF;
    bytes.push_back(static_cast<unsigned char>(u & 0xFF));
    bytes.push_back(static_cast<unsigned char>(u >> 8));
  }
  return bytes;
}

class MemoryItemsSource {
 public:
  explicit MemoryItemsSource(std::vector<unsigned char> bytes, std::size_t chunk = 4096,
                             bool canRewind = true)
      : bytes_(std::move(bytes)), chunk_(chunk), canRewind_(canRewind) {}

  // Files in the ANSI code page are read by `ansi`; by default each byte is its own character.
  ItemsSource source(AnsiLineDecoder ansi = nullptr) { return ItemsSource{this, Rewind, Read, ansi}; }
  int rewinds() const { return rewinds_; }
  // Every read fails once the source has been rewound `rewinds` times: a file that breaks
  // on that pass.
  void FailFromRewind(int rewinds) { failFromRewind_ = rewinds; }

 private:
  static bool Rewind(void* context) {
    auto* self = static_cast<MemoryItemsSource*>(context);
    if (!self->canRewind_ && self->rewinds_ > 0) return false;
    ++self->rewinds_;
    self->at_ = 0;
    return true;
  }
  static bool Read(void* context, unsigned char* buffer, std::size_t size, std::size_t* got) {
    auto* self = static_cast<MemoryItemsSource*>(context);
    *got = 0;
    if (self->failFromRewind_ > 0 && self->rewinds_ >= self->failFromRewind_) return false;
    const std::size_t n = std::min({size, self->chunk_, self->bytes_.size() - self->at_});
    if (n) std::memcpy(buffer, self->bytes_.data() + self->at_, n);
    self->at_ += n;
    *got = n;
    return true;
  }

  std::vector<unsigned char> bytes_;
  std::size_t chunk_;
  bool canRewind_;
  std::size_t at_ = 0;
  int rewinds_ = 0;
  int failFromRewind_ = 0;
};
