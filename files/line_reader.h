// The items file as lines of 16-bit characters, whatever encoding it came in: UTF-16 in either
// byte order as pairs of bytes, UTF-8 and the ANSI code page converted, a line ending after its LF.
#pragma once

#include <cstddef>
#include "files/items_encoding.h"
#include "files/items_source.h"
#include "core/wide_text.h"
#include "files/utf8_decoder.h"

// 2400 bytes: one line keeps at most 1199 characters and its terminator.
enum { kLineUnits = 1200 };

class LineReader {
 public:
  LineReader(const ItemsSource& source, ItemsEncoding encoding)
      : source_(source), encoding_(encoding) {}
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Back to the first character after the mark; false when the source cannot start over.
  bool Restart();

  // The next line, LF included, terminated in `line`; its length, 0 once the source is
  // exhausted or fails. A line longer than the buffer keeps its first 1199 characters and the
  // rest of it is read and dropped, so it is still one line. A last odd byte of UTF-16 is no
  // character and is dropped.
  std::size_t ReadLine(WideChar (&line)[kLineUnits]);

  // A read error since the last Restart: the lines read are not the whole file.
  bool Failed() const { return failed_; }
  // The last line held bytes that are no character of the encoding; each such part became
  // U+FFFD (the ANSI code page converts as Windows does).
  bool LineUndecodable() const { return undecodable_; }
  // The last line was longer than the buffer (in the ANSI code page: 1199 bytes).
  bool LineCut() const { return cut_; }

 private:
  bool Peek(unsigned char* byte);
  void Advance() { ++begin_; }
  bool NextUnit(WideChar* unit);
  bool NextUtf8Unit(WideChar* unit);
  std::size_t ReadAnsiLine(WideChar (&line)[kLineUnits]);

  const ItemsSource& source_;
  const ItemsEncoding encoding_;
  unsigned char buffer_[4096];
  std::size_t begin_ = 0;  // next unread byte
  std::size_t end_ = 0;
  bool atEnd_ = false;
  bool failed_ = false;
  Utf8Decoder utf8_;
  WideChar pendingUnit_ = 0;  // the second half of a UTF-16 surrogate pair made from UTF-8
  bool undecodable_ = false;
  bool cut_ = false;
};
