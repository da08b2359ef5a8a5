// A stand-in wirox.dll for the batch benchmark: every register is "accepted" after about 1 ms
// that costs no CPU and no wineserver call, so a run measures the batch's own parallel cost.
// Under Wine every blocking Win32 wait is a round trip to the one wineserver; hundreds of
// threads waiting thousands of times would measure that server. The wait is therefore a Linux
// nanosleep made straight through the kernel.
#include "wirox/wirox.h"

namespace {

const long kLatencyNanoseconds = 1000000;

// struct timespec of the i386 Linux ABI.
struct LinuxTimespec {
  long seconds;
  long nanoseconds;
};

const long kLinuxNanosleep = 162;  // i386 system call number
const long kLinuxEintr = 4;

long RawNanosleep(const LinuxTimespec* request, LinuxTimespec* remaining) {
  long result;
  __asm__ volatile("int $0x80"
                   : "=a"(result)
                   : "0"(kLinuxNanosleep), "b"(request), "c"(remaining)
                   : "memory");
  return result;
}

// Wine's own signals may cut the sleep short; the rest is slept again.
void WaitOneLatency() {
  LinuxTimespec request{0, kLatencyNanoseconds};
  LinuxTimespec remaining{0, 0};
  while (RawNanosleep(&request, &remaining) == -kLinuxEintr) request = remaining;
}

}  // namespace

extern "C" {

int __cdecl ClientConnectEx2(const char*, int, const wchar_t*, int) { return 1; }

int __cdecl ClientCloseEx2(int, const wchar_t*) { return 0; }

int __cdecl ServerConnectEx2(const char*, int, const wchar_t*, int) { return 0; }

int __cdecl ServerCloseEx2(int, const wchar_t*) { return 0; }

int __cdecl SendRegisterEx2(int, const char*, int, const wchar_t*, int) {
  WaitOneLatency();
  return 1;
}

int __cdecl ReadRegisterEx2(int, int, char*, int, const wchar_t*, int) { return -6; }

int __cdecl SaveLog(const wchar_t*, const char*) { return 0; }

}  // extern "C"
