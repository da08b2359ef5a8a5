/*
 * Finds out how the bytes of an items file are encoded by reading them through the source's
 * callbacks. A mark in the first three bytes decides at once; otherwise the scan takes in chunk
 * after chunk, testing for UTF-16 and UTF-8 side by side, until nothing further can change the
 * answer. A second, separate pass looks for the first broken line in a file that resembles UTF-8.
 * Detection rewinds the source but leaves it wherever reading stopped, so whoever reads the text
 * next must rewind again.
 */
#include "files/items_encoding.h"

#include "files/utf8_byte_scan.h"
#include "files/utf8_decoder.h"

namespace {

// What the bytes of a file without a mark say, taken in as they come.
class UnmarkedScan {
 public:
  // `at_` runs on across calls, so odd and even places stay right whatever sizes the chunks have.
  void Take(const unsigned char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i, ++at_) {
      const unsigned char b = bytes[i];
      // The first line's bytes up to its LF and the one after it, where UTF-16 keeps the LF's zero.
      if (inFirstLine_) {
        // UTF-16 LE puts the low byte first, so "1" and LF are 31 00 0A 00, with the zeros at
        // places 1 and 3.
        if (b == 0 && at_ % 2 == 1) oddZero_ = true;
        // This is tested before `sawLf_` is set, so the line closes one byte after the LF and that
        // byte is still checked for a zero.
        if (sawLf_) inFirstLine_ = false;
        if (b == '\n') sawLf_ = true;
      }
      if (validUtf8_) {
        unsigned codePoint;
        const Utf8Decoder::Step step = utf8_.Feed(b, &codePoint);
        if (step == Utf8Decoder::kInvalid || step == Utf8Decoder::kInvalidStop) validUtf8_ = false;
      }
    }
  }

  // Once the first line is judged and the UTF-8 question settled, the rest cannot change it.
  bool Settled() const { return !inFirstLine_ && (oddZero_ || !validUtf8_); }

  // The zero test must come first: a zero byte is also valid UTF-8, so UTF-16 text made of ASCII
  // characters would otherwise pass as UTF-8. A file that ends inside a UTF-8 sequence counts as
  // Ansi, and an empty one as Utf8.
  ItemsEncoding Result() const {
    if (oddZero_) return ItemsEncoding::Utf16Le;
    return validUtf8_ && !utf8_.Pending() ? ItemsEncoding::Utf8 : ItemsEncoding::Ansi;
  }

 private:
  std::size_t at_ = 0;
  bool inFirstLine_ = true;
  bool sawLf_ = false;
  bool oddZero_ = false;
  bool validUtf8_ = true;
  Utf8Decoder utf8_;
};

bool StartsWith(const unsigned char* head, std::size_t count, const char* mark, std::size_t length) {
  if (count < length) return false;
  for (std::size_t i = 0; i < length; ++i)
    if (head[i] != static_cast<unsigned char>(mark[i])) return false;
  return true;
}

}  // namespace

std::size_t ItemsEncodingMarkBytes(ItemsEncoding encoding) {
  switch (encoding) {
    case ItemsEncoding::Utf16LeMarked:
    case ItemsEncoding::Utf16Be:
      return 2;
    case ItemsEncoding::Utf8Marked:
      return 3;
    default:
      return 0;
  }
}

const char* ItemsEncodingName(ItemsEncoding encoding) {
  switch (encoding) {
    case ItemsEncoding::Utf16LeMarked: return "UTF-16 LE";
    case ItemsEncoding::Utf16Le: return "UTF-16 LE without byte-order mark";
    case ItemsEncoding::Utf16Be: return "UTF-16 BE";
    case ItemsEncoding::Utf8Marked: return "UTF-8";
    case ItemsEncoding::Utf8: return "UTF-8 without byte-order mark";
    case ItemsEncoding::Ansi: return "the ANSI code page";
  }
  return "";
}

bool DetectItemsEncoding(const ItemsSource& source, ItemsEncoding* encoding) {
  if (!source.rewind(source.context)) return false;
  unsigned char chunk[4096];
  std::size_t head = 0;
  // The marks are looked for in the first three bytes, however the source hands them out.
  while (head < 3) {
    // A read may return fewer bytes than asked for, so the head is gathered in several reads if
    // needed; a file shorter than three bytes ends the loop with what there is.
    std::size_t got = 0;
    if (!source.read(source.context, chunk + head, sizeof chunk - head, &got)) return false;
    if (got == 0) break;
    head += got;
  }
  if (StartsWith(chunk, head, "\xFF\xFE", 2)) {
    *encoding = ItemsEncoding::Utf16LeMarked;
    return true;
  }
  if (StartsWith(chunk, head, "\xFE\xFF", 2)) {
    *encoding = ItemsEncoding::Utf16Be;
    return true;
  }
  if (StartsWith(chunk, head, "\xEF\xBB\xBF", 3)) {
    *encoding = ItemsEncoding::Utf8Marked;
    return true;
  }
  UnmarkedScan scan;
  // The bytes already read for the mark are text here and go through the scan first, so no rewind
  // is needed.
  std::size_t got = head;
  while (got != 0 && !scan.Settled()) {
    scan.Take(chunk, got);
    if (!source.read(source.context, chunk, sizeof chunk, &got)) return false;
  }
  *encoding = scan.Result();
  return true;
}

bool FindBrokenUtf8(const ItemsSource& source, int* line) {
  int number = 1;
  int firstBroken = 0;
  bool multiByte = false;
  bool cutAtEnd = false;
  const auto visit = [&](unsigned char byte, bool broken, bool wide) {
    // The line number moves on only after the byte is judged, so an LF still belongs to the line
    // it ends.
    if (broken && firstBroken == 0) firstBroken = number;
    if (wide) multiByte = true;
    if (byte == '\n') ++number;
  };
  if (!ScanUtf8Bytes(source, visit, &cutAtEnd)) return false;
  if (cutAtEnd && firstBroken == 0) firstBroken = number;
  // Broken bytes alone prove nothing, since ordinary ANSI text has them too; one well-formed
  // longer sequence is what points to UTF-8.
  if (!multiByte || firstBroken == 0) return false;
  *line = firstBroken;
  return true;
}
