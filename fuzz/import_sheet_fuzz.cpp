// brontelix import over any bytes. Promises: a sheet with errors gives no items file; one without
// gives a file marked FF FE holding one line per article, each line eleven values that are not
// empty and end in CR LF, with no NUL and no LF inside; and the items reader reads exactly that
// many items from it.
#include <cstdint>
#include <vector>

#include "files/items_reader.h"
#include "files/memory_bytes_source.h"
#include "fuzz/fuzz_check.h"
#include "tools/import_sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte picks the --dates option, so that every order is tried.
  ImportOptions options;
  if (size > 0) {
    options.dates = static_cast<DateOrder>(data[0] % 4);
    ++data, --size;
  }
  const std::vector<unsigned char> sheet(data, data + size);
  const ImportResult r = ImportSheet("s", sheet, nullptr, options);
  if (r.problems.Errors() > 0) {
    FUZZ_CHECK(r.items.empty());
    return 0;
  }
  FUZZ_CHECK(r.articles > 0);
  const std::vector<unsigned char>& items = r.items;
  FUZZ_CHECK(items.size() >= 2 && items.size() % 2 == 0 && items[0] == 0xFF && items[1] == 0xFE);
  int lines = 0, commas = 0;
  bool valueEmpty = true;
  for (std::size_t i = 2; i < items.size(); i += 2) {
    const unsigned u = items[i] | (items[i + 1] << 8);
    FUZZ_CHECK(u != 0);
    if (u == '\r') {
      FUZZ_CHECK(i + 3 < items.size() && items[i + 2] == '\n' && items[i + 3] == 0);
      FUZZ_CHECK(commas == 10 && !valueEmpty);
      ++lines, commas = 0, valueEmpty = true, i += 2;
      continue;
    }
    FUZZ_CHECK(u != '\n');
    if (u == ',') {
      FUZZ_CHECK(!valueEmpty);
      ++commas;
      valueEmpty = true;
    } else {
      valueEmpty = false;
    }
  }
  FUZZ_CHECK(commas == 0 && valueEmpty);
  FUZZ_CHECK(lines == r.articles);
  MemoryBytes memory{&items, 0};
  const ItemsSource source = MemoryBytesSource(&memory, nullptr);
  _Item* read = nullptr;
  WideChar* texts = nullptr;
  const int count = ItemsRead(source, &read, &texts);
  FUZZ_CHECK(count == r.articles);
  ItemsRelease(read, texts);
  return 0;
}
