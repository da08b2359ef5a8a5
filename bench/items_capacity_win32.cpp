// How many items the items reader can hold in this 32-bit process: the largest count of lines
// for which ItemsRead gets both of its arrays, found by halving. Built twice, with and without
// the large-address-aware flag; run under Wine or on Windows:
//   wine build/win32/bin/items_capacity.exe
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "files/items_reader.h"

namespace {

// `lines` copies of one short item line, made as they are read.
struct RepeatedLines {
  static constexpr char kLine[] = "1001,1,18.95,Queso,0,250,01/02/2025,0,0,0,x\r\n";
  unsigned long long lines = 0;
  unsigned long long at = 0;  // bytes handed out since the rewind

  static bool Rewind(void* context) {
    static_cast<RepeatedLines*>(context)->at = 0;
    return true;
  }
  static bool Read(void* context, unsigned char* buffer, std::size_t size, std::size_t* got) {
    auto* self = static_cast<RepeatedLines*>(context);
    const unsigned long long length = sizeof kLine - 1, total = self->lines * length;
    std::size_t n = 0;
    for (; n < size && self->at < total; ++n, ++self->at)
      buffer[n] = static_cast<unsigned char>(kLine[self->at % length]);
    *got = n;
    return true;
  }
};

bool Reads(unsigned long long lines) {
  RepeatedLines repeated;
  repeated.lines = lines;
  const ItemsSource source{&repeated, RepeatedLines::Rewind, RepeatedLines::Read, nullptr};
  _Item* items = nullptr;
  WideChar* texts = nullptr;
  const int count = ItemsRead(source, &items, &texts);
  ItemsRelease(items, texts);
  return count > 0 && static_cast<unsigned long long>(count) == lines;
}

}  // namespace

int main() {
  unsigned long long good = 1000, bad = 4000000;  // 4 000 000 items need 8.8 GB
  if (!Reads(good)) {
    std::printf("not even %llu items\n", good);
    return 1;
  }
  while (bad - good > 1000) {
    const unsigned long long middle = good + (bad - good) / 2;
    (Reads(middle) ? good : bad) = middle;
  }
  MEMORYSTATUSEX memory{};
  memory.dwLength = sizeof memory;
  GlobalMemoryStatusEx(&memory);
  std::printf("items read: %llu (fails at %llu); %llu MB of address space for the process\n",
              good, bad, memory.ullTotalVirtual >> 20);
  return 0;
}
