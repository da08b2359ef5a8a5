// Items files in the encodings editors save them in: recognised, converted, and read into the
// same items as the UTF-16 file with its mark.
#include "files/items_encoding.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "files/items_reader.h"
#include "files/line_reader.h"
#include "tests/files/memory_items_source.h"
#include "tests/files/wide_show.h"

namespace {

// Builds the same text in several encodings, or deliberately broken bytes, and feeds them through
// MemoryItemsSource in small chunks. The cases look at three levels: Detect asks which encoding is
// recognised, Lines runs a LineReader and records each line with its flags, and Read takes a file
// all the way to items. FakeDoubleByte stands in for a system code page, so the results do not
// depend on the machine's settings. Read owns the arrays it receives and releases them when it
// goes out of scope.
typedef std::vector<unsigned char> Bytes;

// A literal passed here becomes a std::string first and so ends at its first zero byte; cases that
// contain zero bytes are written as brace lists instead.
Bytes Of(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes Utf16Be(const WideString& text) {
  Bytes bytes = {0xFE, 0xFF};
  for (WideChar c : text) {
    // The mask leaves exactly one 16-bit unit, whatever the width or sign of WideChar.
    const unsigned u = static_cast<unsigned>(c) & 0xFFFF;
    bytes.push_back(static_cast<unsigned char>(u >> 8));
    bytes.push_back(static_cast<unsigned char>(u & 0xFF));
  }
  return bytes;
}

// Encodes by hand, so that the expected bytes do not come from the code under test. It takes
// well-formed text: the unit after a high surrogate is used as the low half without a check.
Bytes Utf8(const WideString& text, bool mark) {
  Bytes bytes;
  if (mark) bytes = {0xEF, 0xBB, 0xBF};
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned u = static_cast<unsigned>(text[i]) & 0xFFFF;
    // Joins a surrogate pair into one code point: D83C DF4E becomes 0x10000 + 0xF000 + 0x34E =
    // 0x1F34E, which the last branch writes as F0 9F 8D 8E. The size check keeps the ++i below
    // inside the text.
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < text.size())
      u = 0x10000 + ((u - 0xD800) << 10) + ((static_cast<unsigned>(text[++i]) & 0xFFFF) - 0xDC00);
    if (u < 0x80) {
      bytes.push_back(static_cast<unsigned char>(u));
    } else if (u < 0x800) {
      // U+00F3 gives C3 B3: the top bits go into the lead byte, the low six into the continuation
      // byte.
      bytes.push_back(static_cast<unsigned char>(0xC0 | (u >> 6)));
      bytes.push_back(static_cast<unsigned char>(0x80 | (u & 0x3F)));
    } else if (u < 0x10000) {
      // U+82F9 gives E8 8B B9.
      bytes.push_back(static_cast<unsigned char>(0xE0 | (u >> 12)));
      bytes.push_back(static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F)));
      bytes.push_back(static_cast<unsigned char>(0x80 | (u & 0x3F)));
    } else {
      bytes.push_back(static_cast<unsigned char>(0xF0 | (u >> 18)));
      bytes.push_back(static_cast<unsigned char>(0x80 | ((u >> 12) & 0x3F)));
      bytes.push_back(static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F)));
      bytes.push_back(static_cast<unsigned char>(0x80 | (u & 0x3F)));
    }
  }
  return bytes;
}

// A two-byte code page in miniature: 0x81 followed by any byte is U+4E00 plus that byte; a
// lone 0x81 at the end is no character.
std::size_t FakeDoubleByte(const unsigned char* bytes, std::size_t count, WideChar* units,
                           std::size_t room, bool* undecodable) {
  std::size_t n = 0;
  // Each pass writes one unit at most, so checking n against room once per pass is enough to stay
  // inside the buffer.
  for (std::size_t i = 0; i < count && n < room; ++i) {
    if (bytes[i] != 0x81) {
      units[n++] = bytes[i];
    } else if (i + 1 < count) {
      // The second byte is consumed whatever it is, even a comma: 81 2C is U+4E2C and separates
      // nothing.
      units[n++] = static_cast<WideChar>(0x4E00 + bytes[++i]);
    } else {
      *undecodable = true;
      // The flag is set here and not cleared on other input, so the caller has to start it at
      // false.
      units[n++] = 0xFFFD;
    }
  }
  return n;
}

ItemsEncoding Detect(const Bytes& bytes, std::size_t chunk = 4096) {
  MemoryItemsSource memory(bytes, chunk);
  ItemsEncoding encoding = ItemsEncoding::Utf16LeMarked;
  EXPECT_TRUE(DetectItemsEncoding(memory.source(), &encoding));
  return encoding;
}

TEST(ItemsEncoding, RecognisedByMarkOrBytes) {
  // A mark decides the matter whatever follows it. Without one, zero bytes point to UTF-16 LE, and
  // a single invalid sequence on any line turns the whole file from UTF-8 to ANSI. Literals are
  // split after the mark because a hex escape swallows every hex digit that follows: "\xBF1" would
  // be one escape.
  const struct {
    const char* what;
    Bytes bytes;
    ItemsEncoding encoding;
  } cases[] = {
      {"FF FE", {0xFF, 0xFE, '1', 0}, ItemsEncoding::Utf16LeMarked},
      {"FF FE whatever follows", {0xFF, 0xFE, 0xC3}, ItemsEncoding::Utf16LeMarked},
      {"FE FF", {0xFE, 0xFF, 0, '1'}, ItemsEncoding::Utf16Be},
      {"EF BB BF", Of("\xEF\xBB\xBF" "1,Jam\xC3\xB3n"), ItemsEncoding::Utf8Marked},
      {"EF BB BF with invalid bytes", Of("\xEF\xBB\xBF" "1,Jam\xF3n"), ItemsEncoding::Utf8Marked},
      {"zero bytes in odd places", {'1', 0, ',', 0, '2', 0, '\r', 0, '\n', 0}, ItemsEncoding::Utf16Le},
      {"an empty first line of UTF-16", {'\n', 0, '1', 0}, ItemsEncoding::Utf16Le},
      {"Chinese UTF-16 after a digit", {'1', 0, 0x2D, 0x4E}, ItemsEncoding::Utf16Le},
      {"plain ASCII", Of("1001,1,2.50,Pan\r\n"), ItemsEncoding::Utf8},
      {"UTF-8 without mark", Of("1,Jam\xC3\xB3n\r\n2,\xE8\x8B\xB9\r\n"), ItemsEncoding::Utf8},
      {"a byte no UTF-8 has", Of("1,Jam\xF3n\r\n"), ItemsEncoding::Ansi},
      {"valid UTF-8, then an invalid line", Of("1,Jam\xC3\xB3n\r\n2,Caf\xE9\r\n"), ItemsEncoding::Ansi},
      {"UTF-8 cut at the end", Of("1,Jam\xC3"), ItemsEncoding::Ansi},
      {"an encoded surrogate", Of("1,\xED\xA0\x80"), ItemsEncoding::Ansi},
      {"an overlong form", Of("1,\xC0\xAF"), ItemsEncoding::Ansi},
      {"an empty file", {}, ItemsEncoding::Utf8},
  };
  for (const auto& c : cases) {
    // Chunks of 1 and 2 bytes split the marks and the multi-byte sequences between reads, so
    // detection must carry its state from one read to the next.
    for (std::size_t chunk : {1, 2, 4096}) {
      EXPECT_EQ(Detect(c.bytes, chunk), c.encoding) << c.what << ", chunk " << chunk;
    }
  }
}

// What one read handed out, released at the end of the test.
struct Read {
  // Has no initialiser because the one constructor always assigns it.
  int count;
  _Item* items = nullptr;
  WideChar* texts = nullptr;
  // The source lives only as long as this constructor, while the items are examined afterwards, so
  // the arrays must not point into it.
  Read(const Bytes& bytes, std::size_t chunk, AnsiLineDecoder ansi = nullptr) {
    MemoryItemsSource memory(bytes, chunk);
    count = ItemsRead(memory.source(ansi), &items, &texts);
  }
  // A copy would release the same arrays a second time.
  Read(const Read&) = delete;
  Read& operator=(const Read&) = delete;
  ~Read() { ItemsRelease(items, texts); }
};

// Puts the eleven fields into one string, so that a single comparison covers the item and a
// failure shows it whole. Prices appear with the six decimals of std::to_string; smaller
// differences do not show.
std::string ShowItem(const _Item& item) {
  return std::to_string(item.code) + "|" + std::to_string(item.section) + "|" +
         std::to_string(item.price) + "|" + Show(item.name) + "|" + std::to_string(item.digitA) +
         "|" + std::to_string(item.number4) + "|" + Show(item.date) + "|" +
         std::to_string(item.digitB) + "|" + std::to_string(item.number9) + "|" +
         std::to_string(item.digitC) + "|" + Show(item.text);
}

std::vector<std::string> Items(const Read& r) {
  std::vector<std::string> shown;
  for (int k = 0; k < r.count; ++k) shown.push_back(ShowItem(r.items[k]));
  return shown;
}

TEST(ItemsEncoding, EveryEncodingGivesTheSameItems) {
  // Spanish, Chinese, a character outside the basic plane, a blank last line.
  const WideString text =
      BX_W("1001,1,18.95,Jam\x00F3n ib\x00E9rico,0,250,01/02/2025,0,0,0,Bellota\r\n")
      BX_W("1003,2,2.35,\x82F9\x679C,0,1000,20.01.25,1,0,0,\xD83C\xDF4E\r\n")
      BX_W("\r\n");
  const Read expected(ItemsFileBytes(text), 4096);
  // Without this check, a reader that returned nothing for every file would pass, as empty lists
  // compare equal. The blank third line adds no item.
  ASSERT_EQ(expected.count, 2);
  const struct {
    const char* what;
    Bytes bytes;
  } files[] = {
      {"UTF-16 LE without mark", ItemsFileBytes(text, false)},
      {"UTF-16 BE", Utf16Be(text)},
      {"UTF-8 with mark", Utf8(text, true)},
      {"UTF-8 without mark", Utf8(text, false)},
  };
  for (const auto& f : files) {
    // A chunk of 3 bytes cuts through UTF-16 units and four-byte UTF-8 sequences alike.
    for (std::size_t chunk : {1, 3, 4096}) {
      SCOPED_TRACE(std::string(f.what) + ", chunk " + std::to_string(chunk));
      const Read r(f.bytes, chunk);
      EXPECT_EQ(Items(r), Items(expected));
    }
  }
}

TEST(ItemsEncoding, AnsiFilesGoThroughTheCodePage) {
  // Latin-1 by default; with a double-byte code page, its conversion.
  const Read latin(Of("1,2,3,Jam\xF3n\r\n"), 2);
  ASSERT_EQ(latin.count, 1);
  // The name is the last value on its line, so it keeps the CR LF.
  EXPECT_EQ(Show(latin.items[0].name), "Jam\\u00F3n\\r\\n");
  const Read cjk(Of("1,2,3,\x81\x01\x81,\xFF,x\r\n"), 5, FakeDoubleByte);
  ASSERT_EQ(cjk.count, 1);
  // The comma after the second 0x81 belongs to that character, so the name runs on to the comma
  // after 0xFF.
  EXPECT_EQ(Show(cjk.items[0].name), "\\u4E01\\u4E2C\\u00FF");
}

// The lines of `bytes` with their undecodable and cut marks.
struct LineSeen {
  std::string text;
  bool undecodable;
  bool cut;
  // Needed by EXPECT_EQ, which compares whole vectors of lines.
  bool operator==(const LineSeen& o) const {
    return text == o.text && undecodable == o.undecodable && cut == o.cut;
  }
};

std::vector<LineSeen> Lines(const Bytes& bytes, AnsiLineDecoder ansi = nullptr) {
  MemoryItemsSource memory(bytes, 3);
  const ItemsSource source = memory.source(ansi);
  ItemsEncoding encoding;
  EXPECT_TRUE(DetectItemsEncoding(source, &encoding));
  LineReader reader(source, encoding);
  // Detection has already read from the source, so the reader must go back to the start before its
  // first line.
  EXPECT_TRUE(reader.Restart());
  std::vector<LineSeen> lines;
  WideChar line[kLineUnits];
  // The flags describe the line just read, so they are stored before the next ReadLine replaces
  // them.
  while (reader.ReadLine(line) != 0)
    lines.push_back({Show(line), reader.LineUndecodable(), reader.LineCut()});
  // A zero from ReadLine ends the loop; this confirms that it meant the end of the file and not a
  // failed read.
  EXPECT_FALSE(reader.Failed());
  return lines;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LineSeen; without it a failure would print raw bytes.
void PrintTo(const LineSeen& l, std::ostream* os) {
  *os << l.text << (l.undecodable ? " undecodable" : "") << (l.cut ? " cut" : "");
}

TEST(ItemsEncoding, InvalidBytesBecomeReplacementCharactersAndMarkTheirLine) {
  // A broken sequence costs only its own bytes: after C3 the "(" survives. Overlong forms and
  // encoded surrogates give one U+FFFD per byte, so C0 AF gives two and ED A0 80 three. Only the
  // case "1\x81" reaches FakeDoubleByte, as it has no mark and is not valid UTF-8.
  const struct {
    const char* what;
    Bytes bytes;
    std::vector<LineSeen> lines;
  } cases[] = {
      {"a lone continuation byte", Of("\xEF\xBB\xBF" "A\x80" "B\nC\n"),
       {{"A\\uFFFDB\\n", true, false}, {"C\\n", false, false}}},
      {"a sequence broken by an ASCII byte", Of("\xEF\xBB\xBF" "A\xC3(B\n"), {{"A\\uFFFD(B\\n", true, false}}},
      {"an overlong form, byte by byte", Of("\xEF\xBB\xBF" "\xC0\xAF\n"), {{"\\uFFFD\\uFFFD\\n", true, false}}},
      {"an encoded surrogate", Of("\xEF\xBB\xBF" "\xED\xA0\x80\n"), {{"\\uFFFD\\uFFFD\\uFFFD\\n", true, false}}},
      {"cut at the end of the file", Of("\xEF\xBB\xBF" "1\n\xE8\x8B"), {{"1\\n", false, false}, {"\\uFFFD", true, false}}},
      {"half a UTF-16 character at the end", {0xFF, 0xFE, '1', 0, '2'}, {{"1", true, false}}},
      {"a lone lead byte of a double-byte code page", Of("1\x81"), {{"1\\uFFFD", true, false}}},
      {"an astral character", Of("\xEF\xBB\xBF" "\xF0\x9F\x8D\x8E\n"), {{"\\uD83C\\uDF4E\\n", false, false}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Lines(c.bytes, FakeDoubleByte), c.lines) << c.what;
  }
}

TEST(ItemsEncoding, OverlongLinesAreMarkedCut) {
  // The longest text that fits, as one unit of the buffer is kept for the terminating zero.
  const std::string exact(kLineUnits - 1, 'x');
  const std::vector<LineSeen> lines = Lines(Of(exact + "\n" + exact + "yz\n" + "1\n"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_FALSE(lines[0].cut) << "1199 characters and the line end lose nothing but the line end";
  // This line has two characters too many, and they are dropped: the next line read is "1", not
  // "yz".
  EXPECT_TRUE(lines[1].cut);
  EXPECT_EQ(lines[2].text, "1\\n");
  // The same rule for UTF-16, where the line is 1205 characters long.
  const std::vector<LineSeen> wide = Lines(ItemsFileBytes(WideString(kLineUnits + 5, 'x') + BX_W("\n2")));
  ASSERT_EQ(wide.size(), 2u);
  EXPECT_TRUE(wide[0].cut);
  EXPECT_EQ(wide[1].text, "2");
}

}  // namespace
