/*
 * Turns the raw bytes of a sheet into UTF-16 units, or says on which line that fails. DecodeSheet
 * has the encoding detected, skips the mark and hands the bytes to one of three decoders, which
 * append to the same SheetText. A decoder that stops counts the line breaks in the text it has
 * appended so far, so the text must grow in step with the bytes. What was decoded then loses its
 * trailing end-of-file marks and is searched for NULs, whatever the encoding.
 */
#include "tools/import_text.h"

#include "files/memory_bytes_source.h"
#include "files/utf8_decoder.h"

namespace {

// Above U+FFFF a character takes two units, high surrogate first: U+1F600 less 0x10000 is 0xF600,
// whose upper bits 0x3D give D83D and lower ten bits 0x200 give DE00.
void AppendCodePoint(unsigned u, SheetString* text) {
  if (u > 0xFFFF) {
    u -= 0x10000;
    text->push_back(static_cast<WideChar>(0xD800 + (u >> 10)));
    text->push_back(static_cast<WideChar>(0xDC00 + (u & 0x3FF)));
  } else {
    text->push_back(static_cast<WideChar>(u));
  }
}

bool DecodeUtf16(const std::vector<unsigned char>& bytes, std::size_t from, bool bigEndian,
                 SheetText* sheet, int* line, std::string* what) {
  std::size_t i = from;
  // Takes whole pairs only. The bytes 41 00 make 0x0041 in little-endian order, 00 41 in
  // big-endian order. With an odd number of bytes after the mark, i stops one short of the end.
  for (; i + 1 < bytes.size(); i += 2) {
    const unsigned first = bytes[i], second = bytes[i + 1];
    sheet->text.push_back(static_cast<WideChar>(bigEndian ? (first << 8) | second
                                                          : first | (second << 8)));
  }
  if (i == bytes.size()) return true;
  *line = SheetLineAt(sheet->text, sheet->text.size());
  *what = "ends in half a UTF-16 character: the file is cut short";
  return false;
}

bool DecodeUtf8(const std::vector<unsigned char>& bytes, std::size_t from, SheetText* sheet,
                int* line, std::string* what) {
  Utf8Decoder utf8;
  for (std::size_t i = from; i < bytes.size(); ++i) {
    unsigned codePoint = 0;
    const Utf8Decoder::Step step = utf8.Feed(bytes[i], &codePoint);
    if (step == Utf8Decoder::kChar) AppendCodePoint(codePoint, &sheet->text);
    if (step == Utf8Decoder::kInvalid || step == Utf8Decoder::kInvalidStop) {
      *line = SheetLineAt(sheet->text, sheet->text.size());
      *what = "holds bytes that are not UTF-8, though the file is marked as UTF-8";
      return false;
    }
  }
  // A sequence still open after the last byte raised no invalid step in the loop, so it has to be
  // asked for here.
  if (!utf8.Pending()) return true;
  *line = SheetLineAt(sheet->text, sheet->text.size());
  *what = "ends inside a UTF-8 character: the file is cut short";
  return false;
}

// Stands in for a missing code page decoder: each byte becomes the unit of the same number, so it
// never reports a byte as undecodable.
std::size_t Latin1(const unsigned char* bytes, std::size_t count, WideChar* units,
                   std::size_t room, bool*) {
  const std::size_t n = count < room ? count : room;
  for (std::size_t i = 0; i < n; ++i) units[i] = bytes[i];
  return n;
}

// Line by line, as the items reader converts it: LF is never part of a double-byte character.
bool DecodeAnsi(const std::vector<unsigned char>& bytes, AnsiLineDecoder ansi, SheetText* sheet,
                int* line, std::string* what) {
  const AnsiLineDecoder decode = ansi ? ansi : Latin1;
  std::vector<WideChar> units;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = start;
    while (end < bytes.size() && bytes[end] != '\n') ++end;
    // The LF goes to the decoder with its line and so into the text, where SheetLineAt needs it to
    // count. A last line without LF is decoded as it is.
    if (end < bytes.size()) ++end;
    const std::size_t count = end - start;
    units.assign(count, 0);
    bool undecodable = false;
    const std::size_t n = decode(bytes.data() + start, count, units.data(), count, &undecodable);
    // No units out of a non-empty line counts as failure too, even when the decoder did not set
    // the flag; otherwise the line would vanish silently.
    if (undecodable || (n == 0 && count > 0)) {
      *line = SheetLineAt(sheet->text, sheet->text.size());
      *what = "holds bytes that are no character in the ANSI code page";
      return false;
    }
    sheet->text.append(units.data(), n);
    start = end;
  }
  return true;
}

struct Utf8Evidence {
  int wellFormed = 0;  // sequences of two bytes or more
  int broken = 0;      // maximal broken parts
  int firstBrokenLine = 0;
};

Utf8Evidence Utf8EvidenceOf(const std::vector<unsigned char>& bytes) {
  Utf8Evidence e;
  Utf8Decoder utf8;
  int line = 1;
  auto broken = [&] {
    if (++e.broken == 1) e.firstBrokenLine = line;
  };
  for (unsigned char b : bytes) {
    unsigned codePoint = 0;
    Utf8Decoder::Step step = utf8.Feed(b, &codePoint);
    // The byte that stops a sequence is not part of it and may begin a character itself, so it is
    // fed a second time. In C3 C3 A9 the first C3 is one broken part, and the second still forms a
    // well-formed pair with A9.
    if (step == Utf8Decoder::kInvalidStop) {
      broken();
      step = utf8.Feed(b, &codePoint);
    }
    if (step == Utf8Decoder::kInvalid) broken();
    // ASCII is left out, as it looks the same in UTF-8 and in 8-bit text and would outweigh the
    // real evidence.
    if (step == Utf8Decoder::kChar && codePoint >= 0x80) ++e.wellFormed;
    // Counted after the byte was judged, so a sequence broken by a line's LF is reported on that
    // line and not on the next.
    if (b == '\n') ++line;
  }
  if (utf8.Pending()) broken();
  return e;
}

}  // namespace

int SheetLineAt(const SheetString& text, std::size_t at) {
  int line = 1;
  for (std::size_t i = 0; i < at && i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
      ++line;
  }
  return line;
}

// `line` and `what` are set only when false is returned, and `sheet` may then hold part of the
// text.
bool DecodeSheet(const std::vector<unsigned char>& bytes, AnsiLineDecoder ansi, SheetText* sheet,
                 int* line, std::string* what) {
  MemoryBytes memory{&bytes, 0};
  const ItemsSource source = MemoryBytesSource(&memory, ansi);
  sheet->text.clear();
  DetectItemsEncoding(source, &sheet->encoding);
  const std::size_t from = ItemsEncodingMarkBytes(sheet->encoding);
  bool ok = false;
  switch (sheet->encoding) {
    case ItemsEncoding::Utf16LeMarked:
    case ItemsEncoding::Utf16Le:
      ok = DecodeUtf16(bytes, from, false, sheet, line, what);
      break;
    case ItemsEncoding::Utf16Be:
      ok = DecodeUtf16(bytes, from, true, sheet, line, what);
      break;
    case ItemsEncoding::Utf8Marked:
    case ItemsEncoding::Utf8:
      ok = DecodeUtf8(bytes, from, sheet, line, what);
      break;
    case ItemsEncoding::Ansi: {
      // A sheet saved as UTF-8 with a few broken bytes is no 8-bit sheet: read in the code page,
      // every other name would arrive garbled. 8-bit text holds a well-formed UTF-8 sequence
      // now and then (GBK often), but fewer than broken ones.
      const Utf8Evidence evidence = Utf8EvidenceOf(bytes);
      // With 40 sequences well formed and 2 broken the sheet is refused at the first broken line;
      // with 3 against 50 it is read in the code page. A tie is refused as well, with a message
      // that leaves both readings open.
      if (evidence.wellFormed >= evidence.broken) {
        *line = evidence.firstBrokenLine;
        *what = evidence.wellFormed > evidence.broken
                    ? "holds bytes that are not UTF-8, in a file that is UTF-8 elsewhere: save the"
                      " sheet again as UTF-8"
                    : "holds bytes that are not UTF-8, in a file that may be UTF-8 or 8-bit text:"
                      " save the sheet again as UTF-8 or UTF-16 (Unicode)";
        return false;
      }
      ok = DecodeAnsi(bytes, ansi, sheet, line, what);
      break;
    }
  }
  if (!ok) return false;
  // A DOS end-of-file mark is no part of the text.
  while (!sheet->text.empty() && sheet->text.back() == 0x1A) sheet->text.pop_back();
  // Looks at decoded units rather than bytes, because in UTF-16 half of each ASCII character is a
  // zero byte. In 8-bit text or UTF-8 a zero can be that very half, hence the other wording.
  for (std::size_t i = 0; i < sheet->text.size(); ++i) {
    if (sheet->text[i] != 0) continue;
    *line = SheetLineAt(sheet->text, i);
    *what = sheet->encoding == ItemsEncoding::Utf8 || sheet->encoding == ItemsEncoding::Ansi
                ? "holds a NUL byte: the file is no text, or UTF-16 big-endian without its"
                  " byte-order mark"
                : "holds a NUL character: the file is no text export";
    return false;
  }
  return true;
}
