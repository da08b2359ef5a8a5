/*
 * Delivers the text of a source line by line as UTF-16 units, whatever its encoding. Bytes come
 * through one buffer that Peek refills; UTF-8 and UTF-16 are turned into units one at a time,
 * while an ANSI line is collected whole and converted in one call. Restart must come before each
 * pass. A return of 0 units means the end or a read error, and a line may also be cut short by an
 * error, so the caller has to check for failure after its loop.
 */
#include "files/line_reader.h"

namespace {

const WideChar kReplacement = 0xFFFD;

std::size_t Latin1Line(const unsigned char* bytes, std::size_t count, WideChar* units,
                       std::size_t room, bool*) {
  const std::size_t n = count < room ? count : room;
  for (std::size_t i = 0; i < n; ++i) units[i] = bytes[i];
  return n;
}

}  // namespace

// All state of an earlier pass is dropped, including a half-read character and a waiting
// surrogate, which would otherwise leak into the first line.
bool LineReader::Restart() {
  begin_ = end_ = 0;
  atEnd_ = failed_ = false;
  utf8_.Reset();
  pendingUnit_ = 0;
  if (!source_.rewind(source_.context)) return false;
  unsigned char byte;
  // A file shorter than its mark ends the loop early; a read error here leaves `failed_` set
  // although the result is true.
  for (std::size_t i = ItemsEncodingMarkBytes(encoding_); i > 0 && Peek(&byte); --i) Advance();
  return true;
}

// The byte is not consumed: repeated calls give the same one until Advance. Once the end or an
// error is met, the source is not read again before a Restart.
bool LineReader::Peek(unsigned char* byte) {
  if (begin_ == end_) {
    if (atEnd_ || failed_) return false;
    begin_ = end_ = 0;
    std::size_t got = 0;
    if (!source_.read(source_.context, buffer_, sizeof buffer_, &got)) {
      failed_ = true;
      return false;
    }
    if (got == 0) {
      atEnd_ = true;
      return false;
    }
    end_ = got;
  }
  *byte = buffer_[begin_];
  return true;
}

bool LineReader::NextUtf8Unit(WideChar* unit) {
  if (pendingUnit_) {
    *unit = pendingUnit_;
    pendingUnit_ = 0;
    return true;
  }
  unsigned char byte;
  while (Peek(&byte)) {
    unsigned codePoint = 0;
    switch (utf8_.Feed(byte, &codePoint)) {
      case Utf8Decoder::kMore:
        Advance();
        continue;
      case Utf8Decoder::kChar:
        Advance();
        // Beyond the basic plane a character takes two units, and the second waits for the next
        // call. U+1F600 less 0x10000 is 0xF600, which gives 0xD83D and then 0xDE00.
        if (codePoint > 0xFFFF) {
          codePoint -= 0x10000;
          *unit = static_cast<WideChar>(0xD800 + (codePoint >> 10));
          pendingUnit_ = static_cast<WideChar>(0xDC00 + (codePoint & 0x3FF));
        } else {
          *unit = static_cast<WideChar>(codePoint);
        }
        return true;
      case Utf8Decoder::kInvalid:
        Advance();
        break;
      // The byte stays unread, so the next call feeds it again as the possible start of a
      // character.
      case Utf8Decoder::kInvalidStop:
        break;
    }
    undecodable_ = true;
    *unit = kReplacement;
    return true;
  }
  // After a read error the unfinished character is not reported as undecodable, since the rest of
  // it may exist.
  if (!utf8_.Pending() || failed_) return false;
  // The file ends inside a character.
  utf8_.Reset();
  undecodable_ = true;
  *unit = kReplacement;
  return true;
}

bool LineReader::NextUnit(WideChar* unit) {
  if (encoding_ == ItemsEncoding::Utf8 || encoding_ == ItemsEncoding::Utf8Marked)
    return NextUtf8Unit(unit);
  unsigned char first, second;
  if (!Peek(&first)) return false;
  Advance();
  if (!Peek(&second)) {
    if (!failed_) undecodable_ = true;  // half a character at the end
    return false;
  }
  Advance();
  *unit = encoding_ == ItemsEncoding::Utf16Be
              ? static_cast<WideChar>((first << 8) | second)
              : static_cast<WideChar>(first | (second << 8));
  return true;
}

std::size_t LineReader::ReadAnsiLine(WideChar (&line)[kLineUnits]) {
  // No code page makes more characters than bytes, so the bytes that fit are the characters
  // that fit. LF is never the second byte of a double-byte character.
  unsigned char bytes[kLineUnits - 1];
  std::size_t count = 0;
  unsigned char byte;
  while (Peek(&byte)) {
    Advance();
    if (count < sizeof bytes)
      bytes[count++] = byte;
    else if (byte != '\n')
      cut_ = true;
    // The loop runs to the LF even when the buffer is full, so the next call starts on a new line.
    // An LF that no longer fits is dropped without counting as a cut.
    if (byte == '\n') break;
  }
  std::size_t n = 0;
  // No bytes at all means the end; an empty line still has its LF and so does not return 0.
  if (count > 0) {
    const AnsiLineDecoder decode = source_.ansi ? source_.ansi : Latin1Line;
    n = decode(bytes, count, line, kLineUnits - 1, &undecodable_);
  }
  line[n] = 0;
  return n;
}

std::size_t LineReader::ReadLine(WideChar (&line)[kLineUnits]) {
  undecodable_ = false;
  cut_ = false;
  if (encoding_ == ItemsEncoding::Ansi) return ReadAnsiLine(line);
  std::size_t n = 0;
  WideChar unit;
  while (n < kLineUnits - 1 && NextUnit(&unit)) {
    line[n++] = unit;
    if (unit == '\n') break;
  }
  line[n] = 0;
  // A full line without its LF has a remainder, which is read and discarded here; otherwise it
  // would come back as a line of its own and add an item.
  if (n == kLineUnits - 1 && line[n - 1] != '\n') {
    while (NextUnit(&unit) && unit != '\n') cut_ = true;
  }
  return n;
}
