/* A C host that binds ScaleRegistersSend at run time by the header's export name and typedef,
 * and calls it for a scale nothing listens on (127.0.14.30): connection failed (-2), which only
 * the real export gives. Exit 0 when all holds. */
#include <string.h>
#include <stdio.h>
#include <windows.h>
#include "include/brontelix.h"

int main(void) {
  HMODULE dll = LoadLibraryW(L"Brontelix.dll");
  if (!dll) return 10;
  ScaleRegistersSendProc send = (ScaleRegistersSendProc)GetProcAddress(dll, BRONTELIX_SCALE_REGISTERS_SEND_EXPORT);
  if (!send) return 11;

  wchar_t ip[] = L"127.0.14.30", empty[] = L"";
  _Scale scale = {42, ip, 3001, 3000, empty, empty, empty, 17, empty};
  _Register reg;
  memset(&reg, 0, sizeof reg);
  memcpy(reg.data, "00AGM", 5);
  int row = 0;
  const int result = send(&scale, &reg, 1, &row);
  if (result != -2) return 12;
  FreeLibrary(dll);
  puts("C run-time host: ScaleRegistersSend bound by its export name");
  return 0;
}
