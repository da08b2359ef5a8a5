// A host program for the end-to-end tests: loads Brontelix.dll at run time, finds
// ScaleRegistersSend by its decorated name, sends a block of registers to one scale and prints
// what came back. Usage: send_host IP RXPORT MASTER GROUP COUNT [TXPORT [LOGSPATH]]
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "include/brontelix.h"

typedef int(__stdcall* ScaleRegistersSendFn)(_Scale*, _Register* const, int, int*);

// Register k of a block: a recognisable text that stops early at a NUL, so the fill shows.
void MakeRegister(int k, _Register* r) {
  std::memset(r, 0, sizeof *r);
  char text[sizeof(_Register::data) + 1];
  std::snprintf(text, sizeof text, "xxABxxREG%04d-", k);
  std::memcpy(r->data, text, std::strlen(text));
  for (int i = 14; i < 100; ++i) r->data[i] = static_cast<char>('a' + (i + k) % 26);
}

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: send_host IP RXPORT MASTER GROUP COUNT [TXPORT [LOGSPATH]]\n");
    return 64;
  }
  HMODULE dll = LoadLibraryW(L"Brontelix.dll");
  if (!dll) return 65;
  auto send = reinterpret_cast<ScaleRegistersSendFn>(
      GetProcAddress(dll, BRONTELIX_SCALE_REGISTERS_SEND_EXPORT));
  if (!send) return 66;

  std::wstring ip(argv[1], argv[1] + std::strlen(argv[1]));
  std::wstring logs;
  if (argc > 7) logs.assign(argv[7], argv[7] + std::strlen(argv[7]));
  _Scale scale = {};
  scale.IpAddress = &ip[0];
  scale.RxPort = std::atoi(argv[2]);
  scale.TxPort = argc > 6 ? std::atoi(argv[6]) : scale.RxPort + 1;
  scale.MasterAddress = std::atoi(argv[3]);
  scale.Group = std::atoi(argv[4]);
  scale.LogsPath = const_cast<wchar_t*>(logs.c_str());
  int count = std::atoi(argv[5]);
  std::vector<_Register> registers(static_cast<size_t>(count > 0 ? count : 1));
  for (int k = 0; k < count; ++k) MakeRegister(k, &registers[k]);

  SetThreadLocale(MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT));
  int row = 0;
  DWORD start = GetTickCount();
  int result = send(&scale, registers.data(), count, &row);
  DWORD elapsed = GetTickCount() - start;

  std::string statuses;
  for (int k = 0; k < count; ++k) statuses += static_cast<char>('0' + registers[k].status);
  std::printf("result=%d locale=%lu elapsed=%lu statuses=%s\n", result,
              static_cast<unsigned long>(GetThreadLocale()), static_cast<unsigned long>(elapsed),
              statuses.c_str());
  for (int k = 0; k < count; ++k) std::printf("register=%.*s\n", sizeof(_Register::data), registers[k].data);
  std::fflush(stdout);
  FreeLibrary(dll);
  return 0;
}
