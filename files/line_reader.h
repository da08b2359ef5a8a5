// The items file as lines of 16-bit characters: little-endian pairs of bytes, the first pair
// skipped as the byte-order mark whatever it holds, a line ending after its LF.
#pragma once

#include <cstddef>
#include "files/items_source.h"
#include "core/wide_text.h"

// 2400 bytes: one line keeps at most 1199 characters and its terminator.
enum { kLineUnits = 1200 };

class LineReader {
 public:
  explicit LineReader(const ItemsSource& source) : source_(source) {}
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Back to the first character after the mark; false when the source cannot start over.
  bool Restart();

  // The next line, LF included, terminated in `line`; its length, 0 once the source is
  // exhausted. A line longer than the buffer keeps its first 1199 characters and the rest of it
  // is read and dropped, so it is still one line. A last odd byte is no character and is dropped.
  std::size_t ReadLine(WideChar (&line)[kLineUnits]);

 private:
  bool NextUnit(WideChar* unit);

  const ItemsSource& source_;
  unsigned char buffer_[4096];
  std::size_t begin_ = 0;  // next unread byte
  std::size_t end_ = 0;
};
