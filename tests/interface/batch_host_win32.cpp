// A host program for the tests of where the library finds wirox.dll: loads the Brontelix.dll
// named on its command line by that path and sends one register to a scale at ADDRESS:3000;
// prints the result text. Exit 0 once the batch ran, 2 when the library could not be loaded.
//
//   batch_host.exe BRONTELIX_DLL ADDRESS
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include "include/brontelix.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  HMODULE dll = LoadLibraryW(argv[1]);
  if (!dll) return 2;
  typedef char*(__stdcall * RegistersSendFn)(_Scale*, int, _Register*, int, int, int);
  auto send = reinterpret_cast<RegistersSendFn>(reinterpret_cast<void (*)()>(GetProcAddress(dll, "RegistersSend")));
  if (!send) return 2;
  std::wstring empty;
  _Scale scale = {1, argv[2], 3001, 3000, &empty[0], &empty[0], &empty[0], 2, &empty[0]};
  _Register reg;
  std::memset(&reg, 0, sizeof reg);
  std::printf("%s\n", send(&scale, 1, &reg, 1, 0, 0));
  return 0;
}
