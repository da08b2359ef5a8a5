// Items converted per second for each register layout, over a mix of Chinese, Spanish and
// overlong items like those a host sends.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "encoding/register_layouts.h"

namespace {

// The items hold raw pointers into the buffers of texts, so both must live together, and a copy's
// items would still point into the original.
struct ItemSet {
  std::vector<std::vector<WideChar>> texts;
  std::vector<_Item> items;
};

std::vector<WideChar> Wide(const WideChar* text) {
  std::vector<WideChar> out;
  for (; *text; ++text) out.push_back(*text);
  out.push_back(0);
  return out;
}

const ItemSet& Items() {
  static const ItemSet set = [] {
    const WideChar* names[] = {BX_W("\u4e2d\u56fd\u9e21\u86cb"), BX_W("Queso manchego curado"),
                               BX_W("\u732a\u8089\uff08\u7cbe\uff09\u3001\u725b\u8089"), BX_W("Pan"),
                               BX_W("\u9580\u5e02\u4e00\u53f7 A1")};
    const WideChar* dates[] = {BX_W("01/02/2011"), BX_W("31.12.99"), BX_W("20110201"), BX_W("")};
    ItemSet s;
    const int count = 1000;
    // Two texts per item, so the outer vector does not reallocate while pointers into it are being
    // taken.
    s.texts.reserve(2 * count);
    for (int i = 0; i < count; ++i) {
      // Cycles of 5 names and 4 dates share no factor, so every 20 consecutive items cover all 20
      // pairings.
      s.texts.push_back(Wide(names[i % 5]));
      WideChar* name = s.texts.back().data();
      s.texts.push_back(Wide(dates[i % 4]));
      WideChar* date = s.texts.back().data();
      _Item item{};
      item.code = 1000 + i * 37;
      item.section = i % 12;
      // Prices stay within 0.00 to 999.99: item 999 gives 130869, which wraps to 30869 and so
      // 308.69.
      item.price = 0.01 * (i * 131 % 100000);
      item.name = name;
      item.digitA = i % 10;
      item.number4 = i % 365;
      item.date = date;
      item.digitB = i % 3;
      item.number9 = i * 7919;
      item.digitC = i % 2;
      s.items.push_back(item);
    }
    return s;
  }();
  return set;
}

void Convert(benchmark::State& state, RegisterLayout layout) {
  // Fetched before the timed loop, so building the set is not measured.
  const std::vector<_Item>& items = Items().items;
  for (auto _ : state) {
    for (const _Item& item : items) {
      _Register r = MakeRegister(layout, item);
      benchmark::DoNotOptimize(r);
    }
  }
  // One iteration converts the whole set, so the count is scaled to make the rate per item.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(items.size()));
}

void BM_MakeRegisterL2(benchmark::State& state) { Convert(state, RegisterLayout::L2); }
void BM_MakeRegisterAG(benchmark::State& state) { Convert(state, RegisterLayout::AG); }

BENCHMARK(BM_MakeRegisterL2);
BENCHMARK(BM_MakeRegisterAG);

}  // namespace

BENCHMARK_MAIN();
