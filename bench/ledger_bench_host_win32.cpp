// The ledger's own cost in a send of the changes, measured in the data folder the benchmark
// prepared: what `brontelix send --changes` does besides sending, by the same code: the items
// file read and hashed, the ledger opened, every scale's holds read and diffed, the scales
// grouped, and the run recorded in its transaction.
//
//   ledger_bench_host.exe        (in the data folder) prints "read+diff MS write MS needed N groups G (items MS, open MS, ...)"
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>
#include "encoding/register_layouts.h"
#include "files/items_file_win32.h"
#include "files/scale_config_win32.h"
#include "tools/ledger_changes.h"
#include "tools/ledger_store.h"
#include "tools/sha256.h"
#include "tools/utf8_text.h"

namespace {

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  const auto start = std::chrono::steady_clock::now();
  HANDLE file = CreateFileW(L".\\brontelixItems.txt", GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::fprintf(stderr, "no brontelixItems.txt\n"), 2;
  Sha256 hash;
  static char chunk[65536];
  DWORD got = 0;
  long long size = 0;
  // This pass only feeds the hash and the size; ItemsFileRead below is given neither the handle
  // nor these bytes, so the items time includes both passes.
  while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) {
    hash.Add(chunk, got);
    size += got;
  }
  _Item* items = nullptr;
  WideChar* texts = nullptr;
  const int count = ItemsFileRead(&items, &texts);
  std::vector<_Register> registers;
  for (int k = 0; k < count; ++k) registers.push_back(MakeRegister(LayoutForCodePage(GetACP()), items[k]));
  ItemsRelease(items, texts);

  const double itemsMs = Since(start);
  Ledger ledger;
  std::string error;
  if (!ledger.Open(kLedgerFileName, Ledger::kCreate, &error)) return std::fprintf(stderr, "%s\n", error.c_str()), 2;
  // Each stage is the total so far less the stages before it: with items at 40 ms and 55 ms
  // elapsed, opening took 15 ms. A new stage must be subtracted from those after it.
  const double openMs = Since(start) - itemsMs;
  ScaleConfig config = ReadScaleConfig();
  const double configMs = Since(start) - itemsMs - openMs;
  LedgerRun run;
  run.started = run.ended = "2026-01-01T00:00:00Z";
  run.kind = "changes";
  run.result = "OK";
  run.itemsSize = size;
  run.itemsHash = hash.HexDigest();
  // The run holds a pointer to the vector, which must therefore stay alive and unchanged until
  // Record has returned.
  run.registers = &registers;
  const std::vector<std::string> bodies = RegisterBodies(registers);
  std::vector<long long> bodyIds;
  // The ids are looked up once for all bodies, before the loop, and serve the diff of each scale.
  if (!ledger.BodyIds(bodies, &bodyIds, &error)) return std::fprintf(stderr, "%s\n", error.c_str()), 2;
  const double bodiesMs = Since(start) - itemsMs - openMs - configMs;
  std::vector<std::vector<int>> needs;
  std::size_t needed = 0;
  // Sums over all scales. Filling in the run's records counts in neither, so the printed stages
  // add up to less than the read+diff total.
  double heldMs = 0, diffMs = 0;
  for (int i = 0; i < config.scaleCount; ++i) {
    LedgerScaleRun s;
    s.address = Utf8(config.scales[i].IpAddress);
    s.port = config.scales[i].RxPort;
    s.masterAddress = config.scales[i].MasterAddress;
    s.group = config.scales[i].Group;
    HeldRegisters held;
    const auto held0 = std::chrono::steady_clock::now();
    if (!ledger.Held(s.address, s.port, &held, &error)) return std::fprintf(stderr, "%s\n", error.c_str()), 2;
    const auto diff0 = std::chrono::steady_clock::now();
    heldMs += std::chrono::duration<double, std::milli>(diff0 - held0).count();
    needs.push_back(NeededRegisters(bodies, bodyIds, s.masterAddress, s.group, held));
    diffMs += Since(diff0);
    s.sent = needs.back();
    // Nothing is sent here: each needed register is entered as accepted, so a scale needing 3 is
    // recorded with 3 sent, 3 accepted and a total of 3, and the write has a full run to store.
    s.outcome = 1;
    s.accepted = s.total = static_cast<int>(s.sent.size());
    s.recorded = true;
    needed += s.sent.size();
    run.scales.push_back(s);
  }
  // Grouping compares scales with each other, so it waits until the loop has collected every list.
  // Its time falls in readMs but in no stage of its own.
  const std::size_t groups = GroupByNeeds(needs).size();
  ReleaseScaleConfig(&config);
  const double readMs = Since(start);
  const auto write = std::chrono::steady_clock::now();
  if (!ledger.Record(run, &error)) return std::fprintf(stderr, "%s\n", error.c_str()), 2;
  // Since(write) is evaluated after Record has returned and before anything is printed, so it
  // covers the recording without the console output.
  std::printf("read+diff %.1f write %.1f needed %u groups %u (items %.1f, open %.1f, ini %.1f,"
              " bodies %.1f, holds %.1f, diff %.1f)\n",
              readMs, Since(write), static_cast<unsigned>(needed), static_cast<unsigned>(groups),
              itemsMs, openMs, configMs, bodiesMs, heldMs, diffMs);
  return 0;
}
