// The items reader over any bytes. Promises: the count is the number of lines the bytes hold, or
// 0 when one of them has no value; every item's texts lie in the item's own part of the text
// block, terminated within their widths; reads of any size give the same items.
#include <cstdint>
#include <cstring>
#include <vector>

#include "files/items_reader.h"
#include "files/line_reader.h"
#include "fuzz/fuzz_check.h"

namespace {

struct BytesSource {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t chunk;
  std::size_t at = 0;

  ItemsSource source() { return ItemsSource{this, Rewind, Read}; }
  static bool Rewind(void* context) {
    static_cast<BytesSource*>(context)->at = 0;
    return true;
  }
  static std::size_t Read(void* context, unsigned char* buffer, std::size_t size) {
    auto* self = static_cast<BytesSource*>(context);
    std::size_t n = self->size - self->at;
    if (n > size) n = size;
    if (n > self->chunk) n = self->chunk;
    if (n) std::memcpy(buffer, self->data + self->at, n);
    self->at += n;
    return n;
  }
};

// The lines of the file as the format defines them, counted here without the reader: 16-bit
// units after the mark, a line ending after its LF, only the first 1199 units of a line kept.
struct Lines {
  int count = 0;
  bool everyLineHasAValue = true;
};

Lines CountLines(const std::uint8_t* data, std::size_t size) {
  Lines lines;
  std::size_t units = size >= 2 ? (size - 2) / 2 : 0;
  std::size_t inLine = 0;
  bool value = false, ended = false;
  for (std::size_t i = 0; i < units; ++i) {
    const unsigned u = data[2 + 2 * i] | (data[3 + 2 * i] << 8);
    if (inLine < kLineUnits - 1) {
      if (u == 0) ended = true;
      if (!ended && u != ',') value = true;
    }
    ++inLine;
    if (u == '\n' || i + 1 == units) {
      ++lines.count;
      if (!value) lines.everyLineHasAValue = false;
      inLine = 0;
      value = ended = false;
    }
  }
  return lines;
}

struct Read {
  int count;
  _Item* items;
  WideChar* texts;
  Read(const std::uint8_t* data, std::size_t size, std::size_t chunk) {
    BytesSource bytes{data, size, chunk};
    count = ItemsRead(bytes.source(), &items, &texts);
  }
  ~Read() { ItemsRelease(items, texts); }
};

void CheckText(const WideChar* text, const WideChar* at, std::size_t most) {
  if (!text) return;
  FUZZ_CHECK(text == at);
  FUZZ_CHECK(WideLength(text) <= most);
}

bool SameText(const WideChar* a, const WideChar* b) {
  if (!a || !b) return a == b;
  return WideLength(a) == WideLength(b) && std::memcmp(a, b, 2 * WideLength(a)) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Lines lines = CountLines(data, size);
  Read whole(data, size, 1 << 20);
  FUZZ_CHECK(whole.count == (lines.everyLineHasAValue ? lines.count : 0));
  if (lines.count > 0) FUZZ_CHECK(whole.items && whole.texts);

  for (int i = 0; i < whole.count; ++i) {
    const _Item& item = whole.items[i];
    const WideChar* slot = whole.texts + static_cast<std::size_t>(i) * kItemBlockUnits;
    CheckText(item.name, slot + kItemNameAt, kItemNameUnits);
    CheckText(item.date, slot + kItemDateAt, kItemDateUnits);
    CheckText(item.text, slot + kItemTextAt, kItemTextUnits);
  }

  // Character pairs that straddle reads change nothing.
  Read pieces(data, size, 1 + size % 7);
  FUZZ_CHECK(pieces.count == whole.count);
  for (int i = 0; i < whole.count; ++i) {
    const _Item& a = whole.items[i];
    const _Item& b = pieces.items[i];
    FUZZ_CHECK(a.code == b.code && a.section == b.section && a.digitA == b.digitA);
    FUZZ_CHECK(a.number4 == b.number4 && a.digitB == b.digitB && a.number9 == b.number9);
    FUZZ_CHECK(a.digitC == b.digitC);
    FUZZ_CHECK(std::memcmp(&a.price, &b.price, sizeof a.price) == 0);
    FUZZ_CHECK(SameText(a.name, b.name) && SameText(a.date, b.date) && SameText(a.text, b.text));
  }
  return 0;
}
