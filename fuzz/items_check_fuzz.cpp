// `brontelix check` over any bytes, as the items file and as the configuration file. Promises:
// the items it counts are the items the reader hands DataSend; every problem names its file and
// is valid UTF-8; nothing reads past what it was given (the sanitizers watch).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "files/items_reader.h"
#include "fuzz/fuzz_check.h"
#include "tools/ini_file_survey.h"
#include "tools/items_check.h"

namespace {

struct BytesSource {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;

  ItemsSource source() { return ItemsSource{this, Rewind, Read, nullptr}; }
  static bool Rewind(void* context) {
    static_cast<BytesSource*>(context)->at = 0;
    return true;
  }
  static bool Read(void* context, unsigned char* buffer, std::size_t size, std::size_t* got) {
    auto* self = static_cast<BytesSource*>(context);
    std::size_t n = self->size - self->at;
    if (n > size) n = size;
    if (n > 777) n = 777;  // reads that end inside characters and lines
    if (n) std::memcpy(buffer, self->data + self->at, n);
    self->at += n;
    *got = n;
    return true;
  }
};

bool IsUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    std::size_t more;
    if (b < 0x80) more = 0;
    else if (b >= 0xC2 && b <= 0xDF) more = 1;
    else if (b >= 0xE0 && b <= 0xEF) more = 2;
    else if (b >= 0xF0 && b <= 0xF4) more = 3;
    else return false;
    for (std::size_t k = 1; k <= more; ++k)
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += more + 1;
  }
  return true;
}

void CheckNames(const Problems& problems, const char* file) {
  for (const Problem& p : problems.All()) {
    FUZZ_CHECK(p.where.compare(0, std::strlen(file), file) == 0);
    FUZZ_CHECK(IsUtf8(ProblemLine(p)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 64 * 1024) return 0;
  BytesSource bytes{data, size};
  _Item* items = nullptr;
  WideChar* texts = nullptr;
  const int read = ItemsRead(bytes.source(), &items, &texts);
  ItemsRelease(items, texts);

  for (RegisterLayout layout : {RegisterLayout::AG, RegisterLayout::L2}) {
    ItemsCheckSetting setting;
    setting.layout = layout;
    if (size > 0) setting.stamps.push_back({"scale01", data[0] % 100, data[size - 1] % 100});
    Problems problems;
    int counted = -1;
    CheckItems(bytes.source(), setting, &problems, &counted);
    FUZZ_CHECK(counted == read);
    CheckNames(problems, "brontelixItems.txt");
  }
  Problems ini;
  SurveyIniBytes(std::string(reinterpret_cast<const char*>(data), size), &ini);
  CheckNames(ini, "brontelixScales.ini");
  return 0;
}
