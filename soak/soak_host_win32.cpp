// The Windows side of the soak: a host that loads Brontelix.dll from its own folder and sends
// batches to the scales of soak_plan.h. The native runner starts it under Wine.
//
//   soak_host batch SCALES REGISTERS TAG    one RegistersSend without the window; prints
//                                           "elapsed_ms=", "status=" (one digit a register) and
//                                           "result=" lines
//   soak_host longrun BATCHES SCALES REGISTERS [WINDOW]
//                                           BATCHES RegistersSend calls with the window in this
//                                           one process; at batch 10 and at the last prints the
//                                           object counts and memory, and whether the window
//                                           painted every row green. WINDOW 0 leaves the window
//                                           out of the other batches, to tell a leak of the
//                                           window from one of the send
//
// Exit status 0 when every call ran (whatever the scales did), 2 on a usage or load error.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "include/brontelix.h"
#include "soak/soak_plan.h"

namespace {

typedef decltype(&RegistersSend) RegistersSendFn;

wchar_t kModel[] = L"Soak";
wchar_t kEmpty[] = L"";

struct Scales {
  std::vector<std::wstring> ips;
  std::vector<_Scale> records;
  explicit Scales(int count) {
    for (int i = 0; i < count; ++i) {
      const std::string ip = SoakAddress(i);
      ips.emplace_back(ip.begin(), ip.end());
    }
    for (int i = 0; i < count; ++i) {
      _Scale s = {};
      s.MasterAddress = i % 100;
      s.IpAddress = &ips[i][0];
      s.TxPort = kSoakPort + 1;
      s.RxPort = kSoakPort;
      s.Model = kModel;
      s.Display = kEmpty;
      s.Sections = kEmpty;
      s.Group = (i * 7) % 100;
      s.LogsPath = kEmpty;
      records.push_back(s);
    }
  }
};

std::vector<_Register> Registers(int count, unsigned tag) {
  std::vector<_Register> registers(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    SoakRegister(tag, k, registers[k].data);
    registers[k].status = 0;
  }
  return registers;
}

RegistersSendFn LoadSend() {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring dll(path, n);
  dll = dll.substr(0, dll.find_last_of(L"\\/") + 1) + L"Brontelix.dll";
  HMODULE module = LoadLibraryExW(dll.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module) return nullptr;
  return reinterpret_cast<RegistersSendFn>(reinterpret_cast<void*>(GetProcAddress(module, "RegistersSend")));
}

int Batch(RegistersSendFn send, int scaleCount, int registerCount, unsigned tag) {
  Scales scales(scaleCount);
  std::vector<_Register> registers = Registers(registerCount, tag);
  const ULONGLONG start = GetTickCount64();
  const char* result = send(scales.records.data(), scaleCount, registers.data(), registerCount, 0, 0);
  const ULONGLONG elapsed = GetTickCount64() - start;
  std::string statuses;
  for (const _Register& r : registers) statuses += static_cast<char>('0' + (r.status == 1 ? 1 : r.status == 0 ? 0 : 9));
  std::printf("elapsed_ms=%llu\nstatus=%s\nresult=%s\n", elapsed, statuses.c_str(), result);
  return 0;
}

// This process's id as Linux knows it, asked with the system call itself: Wine has no call for
// it. -1 outside Wine.
long UnixPid() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  if (!ntdll || !GetProcAddress(ntdll, "wine_get_version")) return -1;
  long pid;
  asm volatile("int $0x80" : "=a"(pid) : "a"(20) : "memory");  // getpid
  return pid;
}

// Resident anonymous memory as Linux counts it for this process (Wine's own counters leave the
// heap out), and the name of the process it was read for. The file is named by the process id:
// Wine's server opens files, so /proc/self would be the server's.
struct Memory {
  long kb = -1;
  std::string of = "none";
};

Memory PrivateMemory() {
  Memory m;
  const long pid = UnixPid();
  if (pid <= 0) return m;
  const std::wstring path = L"Z:\\proc\\" + std::to_wstring(pid) + L"\\status";
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return m;
  std::string text;
  char buffer[4096];
  DWORD got;
  while (ReadFile(f, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
  CloseHandle(f);
  const std::size_t at = text.find("RssAnon:");
  if (at != std::string::npos) m.kb = std::atol(text.c_str() + at + 8);
  if (text.compare(0, 5, "Name:") == 0) {
    const std::size_t start = text.find_first_not_of(" \t", 5);
    m.of = text.substr(start, text.find('\n') - start);
  }
  return m;
}

// The progress window of this process and its grid, once both exist.
HWND OwnGrid() {
  HWND window = nullptr;
  while ((window = FindWindowExW(nullptr, window, L"DATAGRIDTEST", nullptr))) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == GetCurrentProcessId() && IsWindowVisible(window))
      return FindWindowExW(window, nullptr, L"DATAGRID", nullptr);
  }
  return nullptr;
}

// Rows the grid shows green on the screen: runs of green down its left edge.
int GreenRowsOnScreen(HWND grid) {
  RECT client;
  GetClientRect(grid, &client);
  HDC dc = GetDC(grid);
  int rows = 0;
  bool inRow = false;
  for (int y = 0; y < client.bottom; ++y) {
    const bool green = GetPixel(dc, 3, y) == RGB(0, 255, 0);
    if (green && !inRow) ++rows;
    inRow = green;
  }
  ReleaseDC(grid, dc);
  return rows;
}

// Where Wine answers GetProcessHandleCount or GetGuiResources with 0 (its stubs do), the objects
// are counted one by one instead: every kernel handle value asked with GetHandleInformation,
// every GDI table slot with GetObjectType (Wine takes a handle without its generation bits for
// the slot's object), every USER handle value for a window of this process or an icon or cursor.
struct Count {
  unsigned long value = 0;
  const char* from = "";
};

Count Handles() {
  Count c;
  DWORD n = 0;
  if (GetProcessHandleCount(GetCurrentProcess(), &n) && n > 0) {
    c.value = n;
    c.from = "GetProcessHandleCount";
    return c;
  }
  for (ULONG_PTR h = 4; h < 0x10000; h += 4) {
    DWORD flags;
    if (GetHandleInformation(reinterpret_cast<HANDLE>(h), &flags)) ++c.value;
  }
  c.from = "GetHandleInformation_on_every_handle_value";
  return c;
}

Count GdiObjects() {
  Count c;
  c.value = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  c.from = "GetGuiResources";
  if (c.value) return c;
  for (ULONG_PTR slot = 1; slot < 0x10000; ++slot)
    if (GetObjectType(reinterpret_cast<HGDIOBJ>(slot))) ++c.value;
  c.from = "GetObjectType_on_every_slot";
  return c;
}

Count UserObjects() {
  Count c;
  c.value = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  c.from = "GetGuiResources";
  if (c.value) return c;
  for (ULONG_PTR h = 0x20; h < 0x10000; h += 2) {
    HWND window = reinterpret_cast<HWND>(h);
    DWORD pid = 0;
    if (IsWindow(window)) {
      GetWindowThreadProcessId(window, &pid);
      c.value += pid == GetCurrentProcessId();
      continue;
    }
    ICONINFO info;
    if (GetIconInfo(reinterpret_cast<HICON>(h), &info)) {
      if (info.hbmMask) DeleteObject(info.hbmMask);
      if (info.hbmColor) DeleteObject(info.hbmColor);
      ++c.value;
    }
  }
  c.from = "windows_icons_cursors_of_every_handle_value";
  return c;
}

struct Snapshot {
  Count handles, gdi, user;
  Memory memory;
  int paintedRows = -1;
};

// One batch whose window stays long enough for its rows to be looked at on the screen.
Snapshot LookedAtBatch(RegistersSendFn send, Scales& scales, std::vector<_Register>& registers) {
  Snapshot s;
  std::atomic<bool> done{false};
  std::thread watcher([&] {
    while (!done) {
      HWND grid = OwnGrid();
      const int rows = grid ? GreenRowsOnScreen(grid) : 0;
      if (rows > s.paintedRows) s.paintedRows = rows;
      if (rows == static_cast<int>(scales.records.size())) return;
      Sleep(100);
    }
  });
  send(scales.records.data(), static_cast<int>(scales.records.size()), registers.data(),
       static_cast<int>(registers.size()), 1, 3);
  done = true;
  watcher.join();
  // Counted once the window is gone, as after every other batch.
  s.gdi = GdiObjects();  // first: the icon probe makes and deletes bitmaps
  s.handles = Handles();
  s.user = UserObjects();
  s.memory = PrivateMemory();
  return s;
}

int LongRun(RegistersSendFn send, int batches, int scaleCount, int registerCount, int window) {
  Scales scales(scaleCount);
  std::vector<_Register> registers = Registers(registerCount, 0);
  int failed = 0;
  for (int b = 1; b <= batches; ++b) {
    for (_Register& r : registers) r.status = 0;
    if (b == 10 || b == batches) {
      const Snapshot s = LookedAtBatch(send, scales, registers);
      std::printf("batch=%d handles=%lu gdi=%lu user=%lu private_kb=%ld private_kb_of=%s painted_rows=%d "
                  "handles_from=%s gdi_from=%s user_from=%s private_kb_from=RssAnon_of_/proc/PID/status "
                  "painted_rows_from=green_runs_down_the_grid_on_screen\n",
                  b, s.handles.value, s.gdi.value, s.user.value, s.memory.kb, s.memory.of.c_str(), s.paintedRows, s.handles.from,
                  s.gdi.from, s.user.from);
    } else {
      const char* result = send(scales.records.data(), scaleCount, registers.data(), registerCount, window, 0);
      if (std::string(result) != "OK") ++failed;
    }
    if (b % 100 == 0) std::fprintf(stderr, "soak_host: %d batches\n", b);
    std::fflush(stdout);
  }
  std::printf("failed_batches=%d\n", failed);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  RegistersSendFn send = LoadSend();
  if (!send) {
    std::fprintf(stderr, "soak_host: cannot load Brontelix.dll beside the host\n");
    return 2;
  }
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "batch" && argc == 5)
    return Batch(send, std::atoi(argv[2]), std::atoi(argv[3]), static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)));
  if (mode == "longrun" && (argc == 5 || argc == 6))
    return LongRun(send, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), argc == 6 ? std::atoi(argv[5]) : 1);
  std::fprintf(stderr, "usage: soak_host batch SCALES REGISTERS TAG | longrun BATCHES SCALES REGISTERS [WINDOW]\n");
  return 2;
}
