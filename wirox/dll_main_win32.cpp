// wirox.dll stays loaded once a process has loaded it. The product binds and releases it for
// every send. Loading it starts the exception unwinder, which takes a lock of the statically
// linked thread runtime; that gives the loading thread a record (a duplicated thread handle and
// an event) which is freed only when the thread ends while the library is still loaded. Released
// after each send, it left two handles a send behind (measured under Wine); pinned, it costs
// them once. The price: until the process ends, a load of plain "wirox.dll" finds this copy.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    HMODULE pinned;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                       reinterpret_cast<LPCWSTR>(self), &pinned);
  }
  return TRUE;
}
