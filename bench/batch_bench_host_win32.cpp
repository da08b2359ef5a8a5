// The Windows side of the batch benchmark: a host that loads Brontelix.dll from its own folder
// (beside the stand-in wirox.dll), runs one batch and prints how long the call took. The native
// runner starts it under Wine and reads its peak memory from Linux.
//
//   batch_bench_host items SCALES COUNT WINDOW [IP PORT]
//                                                   ItemsSend, COUNT items, showWindow WINDOW;
//                                                   with IP and PORT, scale i is at IP:PORT+i
//                                                   (over the real link library and a simulator)
//   batch_bench_host registers SCALES COUNT WINDOW [IP PORT]
//                                                   RegistersSend with COUNT prebuilt registers
//   batch_bench_host threads SCALES                 SCALES bare threads that bind the link and
//                                                   send one register, all alive at once: what a
//                                                   thread costs without the batch
//   batch_bench_host touch MEGABYTES                allocates and touches MEGABYTES (checks the
//                                                   runner's memory figure)
//   batch_bench_host stack COUNT IP PORT            ScaleRegistersSend of COUNT registers to the
//                                                   scale at IP:PORT on a thread whose stack was
//                                                   painted first; also prints deepest_kb=<KB>,
//                                                   the most of that stack the send path used
//
// Prints "elapsed_ms=<ms> result=<result text>" and exits 0 when the result is "OK".
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <malloc.h>

#include "include/brontelix.h"
#include "wirox/wirox.h"

namespace {

typedef decltype(&ItemsSend) ItemsSendFn;
typedef decltype(&RegistersSend) RegistersSendFn;
typedef decltype(&ScaleRegistersSend) ScaleRegistersSendFn;

// The batch's own worker reservation, so that the bare threads cost what its workers cost.
const SIZE_T kWorkerStackReservation = 256 * 1024;

std::wstring OwnFolder() {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, n);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) /
         static_cast<double>(frequency.QuadPart);
}

// Texts every scale points to; the stand-in link ignores the address.
wchar_t kModel[] = L"Bench";
wchar_t kEmpty[] = L"";
wchar_t kName[] = L"Bench article";
wchar_t kDate[] = L"01/02/2025";

// Scale i is at `ip`:`firstPort` + i; every scale points to the one address text.
std::vector<_Scale> MakeScales(int count, wchar_t* ip, int firstPort) {
  std::vector<_Scale> scales(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    _Scale& s = scales[i];
    s.MasterAddress = i % 100;
    s.IpAddress = ip;
    s.TxPort = firstPort + i;
    s.RxPort = firstPort + i;
    s.Model = kModel;
    s.Display = kEmpty;
    s.Sections = kEmpty;
    s.Group = 1;
    s.LogsPath = kEmpty;
  }
  return scales;
}

std::vector<_Item> MakeItems(int count) {
  std::vector<_Item> items(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    _Item& item = items[k];
    item.code = k % 1000000;
    item.section = k % 1000;
    item.price = 1.25 + k % 100;
    item.name = kName;
    item.date = kDate;
    item.text = kEmpty;
  }
  return items;
}

std::vector<_Register> MakeRegisters(int count) {
  std::vector<_Register> registers(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    std::memset(&registers[k], 0, sizeof registers[k]);
    std::snprintf(registers[k].data, sizeof registers[k].data, "0000%06d bench register", k);
  }
  return registers;
}

int Report(double ms, const char* result) {
  std::printf("elapsed_ms=%.1f result=%s\n", ms, result);
  std::fflush(stdout);
  return std::strcmp(result, "OK") == 0 ? 0 : 1;
}

HMODULE LoadProduct() {
  std::wstring path = OwnFolder() + L"Brontelix.dll";
  HMODULE dll = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!dll) std::fprintf(stderr, "batch_bench_host: cannot load Brontelix.dll beside the host\n");
  return dll;
}

int RunBatch(bool items, int scaleCount, int count, int showWindow, const std::wstring& ip,
             int firstPort) {
  HMODULE dll = LoadProduct();
  if (!dll) return 2;
  std::wstring ipText = ip;
  std::vector<_Scale> scales = MakeScales(scaleCount, &ipText[0], firstPort);
  std::vector<_Item> itemArray;
  std::vector<_Register> registerArray;
  if (items)
    itemArray = MakeItems(count);
  else
    registerArray = MakeRegisters(count);
  FARPROC found = GetProcAddress(dll, items ? "ItemsSend" : "RegistersSend");
  if (!found) {
    std::fprintf(stderr, "batch_bench_host: export missing\n");
    return 2;
  }

  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  char* result;
  if (items)
    result = reinterpret_cast<ItemsSendFn>(reinterpret_cast<void*>(found))(
        scales.data(), scaleCount, itemArray.data(), count, showWindow, 0);
  else
    result = reinterpret_cast<RegistersSendFn>(reinterpret_cast<void*>(found))(
        scales.data(), scaleCount, registerArray.data(), count, showWindow, 0);
  QueryPerformanceCounter(&end);
  return Report(Milliseconds(start, end), result);
}

// The bare threads: each binds the link and sends once, then waits until all are alive.
struct BareThreads {
  std::atomic<int> arrived{0};
  std::atomic<int> failed{0};
  int count = 0;
  HANDLE allAlive = nullptr;
};

DWORD WINAPI BareThread(LPVOID parameter) {
  auto* shared = static_cast<BareThreads*>(parameter);
  HMODULE link = LoadLibraryW(L"wirox.dll");
  auto connect = link ? reinterpret_cast<WiroxConnectFn>(
                            reinterpret_cast<void*>(GetProcAddress(link, "ClientConnectEx2")))
                      : nullptr;
  auto send = link ? reinterpret_cast<WiroxSendRegisterFn>(
                         reinterpret_cast<void*>(GetProcAddress(link, "SendRegisterEx2")))
                   : nullptr;
  char data[130];
  std::memset(data, '0', sizeof data);
  if (!connect || !send || send(connect("127.0.0.1", 3000, kEmpty, 3), data, 130, kEmpty, 3) != 1)
    shared->failed.fetch_add(1);
  if (shared->arrived.fetch_add(1) + 1 == shared->count) SetEvent(shared->allAlive);
  WaitForSingleObject(shared->allAlive, INFINITE);
  if (link) FreeLibrary(link);
  return 0;
}

int RunBareThreads(int count) {
  BareThreads shared;
  shared.count = count;
  shared.allAlive = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::vector<HANDLE> threads;
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  for (int i = 0; i < count; ++i) {
    HANDLE h = CreateThread(nullptr, kWorkerStackReservation, &BareThread, &shared,
                            STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!h) return Report(0, "thread not started");
    threads.push_back(h);
  }
  for (HANDLE h : threads) {
    WaitForSingleObject(h, INFINITE);
    CloseHandle(h);
  }
  QueryPerformanceCounter(&end);
  CloseHandle(shared.allAlive);
  return Report(Milliseconds(start, end), shared.failed.load() ? "link failed" : "OK");
}

// The stack probe: a thread with a generous reservation paints most of its stack, runs one
// scale's send, and finds the lowest byte the send overwrote.
const SIZE_T kProbeReservation = 1024 * 1024;
const SIZE_T kProbePainted = 960 * 1024;  // the rest: the thread's own frames and guard pages
const unsigned char kPaint = 0xA5;

struct StackProbe {
  ScaleRegistersSendFn send = nullptr;
  _Scale scale{};
  std::vector<_Register> registers;
  int result = 0;
  SIZE_T deepest = 0;  // bytes of stack the send used below the probe's frame
};

// Paints `bytes` below its own frame and says where the paint starts; _alloca touches every page
// on the way down, so the stack grows past its guard page as it would in use.
__attribute__((noinline)) void PaintStack(SIZE_T bytes, std::uintptr_t* lowest) {
  auto* area = static_cast<unsigned char*>(_alloca(bytes));
  std::memset(area, kPaint, bytes);
  __asm__ volatile("" : : "r"(area) : "memory");  // the paint must not be optimised away
  *lowest = reinterpret_cast<std::uintptr_t>(area);
}

DWORD WINAPI StackProbeThread(LPVOID parameter) {
  auto* probe = static_cast<StackProbe*>(parameter);
  volatile unsigned char frame = 0;  // depths count from here, the probe's own frame
  auto* top = const_cast<unsigned char*>(&frame);
  std::uintptr_t lowest = 0;
  PaintStack(kProbePainted, &lowest);
  probe->result = probe->send(&probe->scale, probe->registers.data(),
                              static_cast<int>(probe->registers.size()), nullptr);
  auto* used = reinterpret_cast<unsigned char*>(lowest);
  while (used < top && *used == kPaint) ++used;
  probe->deepest = static_cast<SIZE_T>(top - used);
  return 0;
}

int RunStackProbe(int count, const std::wstring& ip, int port) {
  HMODULE dll = LoadProduct();
  if (!dll) return 2;
  StackProbe probe;
  probe.send = reinterpret_cast<ScaleRegistersSendFn>(reinterpret_cast<void*>(
      GetProcAddress(dll, BRONTELIX_SCALE_REGISTERS_SEND_EXPORT)));
  if (!probe.send) {
    std::fprintf(stderr, "batch_bench_host: export missing\n");
    return 2;
  }
  std::wstring ipText = ip;
  probe.scale = MakeScales(1, &ipText[0], port)[0];
  probe.registers = MakeRegisters(count);
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  HANDLE h = CreateThread(nullptr, kProbeReservation, &StackProbeThread, &probe,
                          STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (!h) return Report(0, "thread not started");
  WaitForSingleObject(h, INFINITE);
  CloseHandle(h);
  QueryPerformanceCounter(&end);
  std::printf("deepest_kb=%.1f\n", probe.deepest / 1024.0);
  return Report(Milliseconds(start, end), probe.result == 1 ? "OK" : "send failed");
}

int Touch(int megabytes) {
  size_t size = static_cast<size_t>(megabytes) * 1024 * 1024;
  std::vector<char> block(size);
  for (size_t i = 0; i < size; i += 4096) block[i] = 1;  // every page made resident
  return Report(0, block.empty() || block[0] == 1 ? "OK" : "untouched");
}

void Usage() {
  std::fprintf(stderr,
               "usage: batch_bench_host items|registers SCALES COUNT WINDOW [IP PORT]\n"
               "       batch_bench_host threads SCALES\n"
               "       batch_bench_host touch MEGABYTES\n"
               "       batch_bench_host stack COUNT IP PORT\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    Usage();
    return 64;
  }
  std::string mode = argv[1];
  int first = std::atoi(argv[2]);
  if ((mode == "items" || mode == "registers") && (argc == 5 || argc == 7)) {
    std::wstring ip = L"127.0.0.1";
    int port = 3000;
    if (argc == 7) {
      ip.assign(argv[5], argv[5] + std::strlen(argv[5]));  // a dotted address is ASCII
      port = std::atoi(argv[6]);
    }
    return RunBatch(mode == "items", first, std::atoi(argv[3]), std::atoi(argv[4]), ip, port);
  }
  if (mode == "threads" && argc == 3 && first > 0) return RunBareThreads(first);
  if (mode == "touch" && argc == 3 && first >= 0) return Touch(first);
  if (mode == "stack" && argc == 5 && first > 0) {
    std::wstring ip(argv[3], argv[3] + std::strlen(argv[3]));
    return RunStackProbe(first, ip, std::atoi(argv[4]));
  }
  Usage();
  return 64;
}
