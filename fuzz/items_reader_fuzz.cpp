// The items reader over any bytes. Promises: for a file marked FF FE the count is the number of
// lines that hold an item, or 0 when a line holds no value; every item's texts lie in the item's
// own part of the text block, terminated within their widths; reads of any size give the same
// items; a source that fails at any read or start-over gives 0 and no arrays.
#include <cstdint>
#include <cstring>
#include <vector>

#include "files/items_reader.h"
#include "files/line_reader.h"
#include "files/number_read.h"
#include "fuzz/fuzz_check.h"

namespace {

struct BytesSource {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t chunk;
  int failAtCall;  // 0: never
  std::size_t at = 0;
  int calls = 0;

  ItemsSource source() { return ItemsSource{this, Rewind, Read, nullptr}; }
  bool Fails() { return ++calls == failAtCall; }
  static bool Rewind(void* context) {
    auto* self = static_cast<BytesSource*>(context);
    self->at = 0;
    return !self->Fails();
  }
  static bool Read(void* context, unsigned char* buffer, std::size_t size, std::size_t* got) {
    auto* self = static_cast<BytesSource*>(context);
    if (self->Fails()) return false;
    std::size_t n = self->size - self->at;
    if (n > size) n = size;
    if (n > self->chunk) n = self->chunk;
    if (n) std::memcpy(buffer, self->data + self->at, n);
    self->at += n;
    *got = n;
    return true;
  }
};

// The items of a file marked FF FE, counted here without the reader: 16-bit units after the
// mark, a line ending after its LF, only the first 1199 units of a line kept and a zero unit
// ending what is kept; a line of commas only holds no value, one of white space and commas is
// blank, any other is an item.
int MarkedFileItems(const std::uint8_t* data, std::size_t size) {
  const std::size_t units = (size - 2) / 2;
  int items = 0;
  bool noValue = false;
  std::size_t inLine = 0;
  bool ended = false, blank = false, item = false;
  for (std::size_t i = 0; i < units; ++i) {
    const WideChar u = static_cast<WideChar>(data[2 + 2 * i] | (data[3 + 2 * i] << 8));
    if (inLine < kLineUnits - 1 && !ended) {
      if (u == 0)
        ended = true;
      else if (u != ',' && IsItemSpace(u))
        blank = true;
      else if (u != ',')
        item = true;
    }
    ++inLine;
    if (u == '\n' || i + 1 == units) {
      items += item;
      noValue = noValue || (!item && !blank);
      inLine = 0;
      ended = blank = item = false;
    }
  }
  return noValue ? 0 : items;
}

struct Read {
  int count;
  int calls;
  _Item* items;
  WideChar* texts;
  Read(const std::uint8_t* data, std::size_t size, std::size_t chunk, int failAtCall = 0) {
    BytesSource bytes{data, size, chunk, failAtCall};
    count = ItemsRead(bytes.source(), &items, &texts);
    calls = bytes.calls;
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
  Read whole(data, size, 1 << 20);
  FUZZ_CHECK(whole.count >= 0);
  if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) FUZZ_CHECK(whole.count == MarkedFileItems(data, size));
  if (whole.count > 0) FUZZ_CHECK(whole.items && whole.texts);

  for (int i = 0; i < whole.count; ++i) {
    const _Item& item = whole.items[i];
    const WideChar* slot = whole.texts + static_cast<std::size_t>(i) * kItemBlockUnits;
    CheckText(item.name, slot + kItemNameAt, kItemNameUnits);
    CheckText(item.date, slot + kItemDateAt, kItemDateUnits);
    CheckText(item.text, slot + kItemTextAt, kItemTextUnits);
  }

  // Characters that straddle reads change nothing.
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

  // One of the calls the reader made fails, whichever pass it belongs to.
  const int failing = 1 + static_cast<int>((size * 2654435761u) % static_cast<unsigned>(pieces.calls));
  Read failed(data, size, 1 + size % 7, failing);
  FUZZ_CHECK(failed.count == 0 && !failed.items && !failed.texts);
  return 0;
}
