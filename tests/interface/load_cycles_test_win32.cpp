// Loading the real Brontelix.dll, running a batch and freeing it again, 200 times in one host
// thread, leaves no handle and no memory behind: the library's threads and locks are the
// platform's own, so no threading runtime inside it keeps records of the host's thread that
// would outlive the library. With and without the progress window. Addresses 127.0.32.0/24.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include "include/brontelix.h"
#include "tests/support/scale_set_win32.h"
#include "tests/support/test_support_win32.h"

namespace {

typedef char*(__stdcall* RegistersSendFn)(_Scale*, int, _Register*, int, int, int);

// The process's handles: GetProcessHandleCount, or where it answers 0 (Wine's stub does) every
// handle value asked one by one.
unsigned long Handles() {
  DWORD n = 0;
  if (GetProcessHandleCount(GetCurrentProcess(), &n) && n > 0) return n;
  unsigned long counted = 0;
  for (ULONG_PTR h = 4; h < 0x10000; h += 4) {
    DWORD flags;
    if (GetHandleInformation(reinterpret_cast<HANDLE>(h), &flags)) ++counted;
  }
  return counted;
}

// Resident anonymous memory in KB as Linux counts it for this process under Wine, whose own
// counters leave the heap out; else the private bytes Windows counts. -1 when neither is known.
long PrivateKb() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  if (ntdll && GetProcAddress(ntdll, "wine_get_version")) {
    long pid;
    asm volatile("int $0x80" : "=a"(pid) : "a"(20) : "memory");  // getpid, of the Linux process
    std::string status = ReadFileBytes(L"Z:\\proc\\" + std::to_wstring(pid) + L"\\status");
    std::size_t at = status.find("RssAnon:");
    return at == std::string::npos ? -1 : std::atol(status.c_str() + at + 8);
  }
  return -1;
}

struct Figures {
  unsigned long handles;
  long kb;
};

// One cycle: load, a batch of one scale that does not listen, free.
bool Cycle(int showWindow) {
  HMODULE dll = LoadLibraryW((BinDir() + L"Brontelix.dll").c_str());
  if (!dll) return false;
  auto send = reinterpret_cast<RegistersSendFn>(reinterpret_cast<void (*)()>(GetProcAddress(dll, "RegistersSend")));
  ScaleSet<_Scale> scales({"127.0.32.1"});
  _Register reg;
  std::memset(&reg, 0, sizeof reg);
  const bool ran = send && std::strcmp(send(scales.records.data(), 1, &reg, 1, showWindow, 0), "127.0.32.1") == 0;
  FreeLibrary(dll);
  return ran && GetModuleHandleW(L"Brontelix.dll") == nullptr;
}

// Runs `cycle` `total` times, the first `settle` to settle what the process keeps once (the
// system's own caches), and holds the handles and private memory after them against the end.
void ExpectNothingLost(const std::function<bool()>& cycle, int settle, int total) {
  for (int i = 0; i < settle; ++i) ASSERT_TRUE(cycle()) << i;
  const Figures before{Handles(), PrivateKb()};
  for (int i = settle; i < total; ++i) ASSERT_TRUE(cycle()) << i;
  const Figures after{Handles(), PrivateKb()};
  std::printf("handles %lu -> %lu, private memory %ld KB -> %ld KB over %d cycles\n", before.handles,
              after.handles, before.kb, after.kb, total - settle);
  // Two handles a cycle were lost before: 360 over 180. A few may come and go with the caches.
  EXPECT_LE(after.handles, before.handles + 10);
  // About 5 KB a cycle (19 KB with the window) were lost before: 900 KB or more over 180.
  if (before.kb >= 0) {
    EXPECT_LE(after.kb, before.kb + 256);
  }
}

void RunCycles(int showWindow) {
  ExpectNothingLost([showWindow] { return Cycle(showWindow); }, 20, 200);
}

// A batch whose registers no worker can hold (two gigabytes of acceptances each) makes every
// worker throw and catch inside the library: the runtime's unwinder, its exception memory and
// its thread-local state run on the library's own thread calls. Each scale fails, the next
// batch is sound, and nothing is lost over the cycles either.
TEST(LoadCycles, ExceptionsInsideTheLibraryUnwindAndLoseNothing) {
  auto cycle = [](bool* sound) {
    HMODULE dll = LoadLibraryW((BinDir() + L"Brontelix.dll").c_str());
    ASSERT_NE(dll, nullptr);
    auto send = reinterpret_cast<RegistersSendFn>(reinterpret_cast<void (*)()>(GetProcAddress(dll, "RegistersSend")));
    ASSERT_NE(send, nullptr);
    ScaleSet<_Scale> scales({"127.0.32.2", "127.0.32.3"});
    _Register reg;
    std::memset(&reg, 0, sizeof reg);
    const std::string failed = send(scales.records.data(), 2, &reg, 0x7FFFFFFF, 0, 0);
    const std::string after = send(scales.records.data(), 1, &reg, 1, 0, 0);
    *sound = (failed == "127.0.32.2;127.0.32.3" || failed == "127.0.32.3;127.0.32.2") && after == "127.0.32.2";
    EXPECT_TRUE(*sound) << failed << " / " << after;
    FreeLibrary(dll);
  };
  ExpectNothingLost([&cycle] {
    bool sound = false;
    cycle(&sound);
    return sound;
  }, 10, 60);
}

TEST(LoadCycles, LoadBatchFreeLosesNoHandleAndNoMemory) { RunCycles(0); }

TEST(LoadCycles, WithTheProgressWindowToo) { RunCycles(1); }

}  // namespace
