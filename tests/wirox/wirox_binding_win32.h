// wirox.dll loaded the way the product loads it: by file, every entry point looked up by name.
// The tests call the real DLL through these pointers, never its sources.
#pragma once

#include <windows.h>
#include "wirox/wirox.h"

struct WiroxBinding {
  HMODULE module = nullptr;
  WiroxConnectFn ClientConnectEx2 = nullptr;
  WiroxConnectFn ServerConnectEx2 = nullptr;
  WiroxCloseFn ClientCloseEx2 = nullptr;
  WiroxCloseFn ServerCloseEx2 = nullptr;
  WiroxSendRegisterFn SendRegisterEx2 = nullptr;
  WiroxReadRegisterFn ReadRegisterEx2 = nullptr;
  WiroxSaveLogFn SaveLog = nullptr;

  // Loads `relativePath` from the folder of the test program. False when it does not load.
  bool Load(const wchar_t* relativePath);
  void Unload();
  ~WiroxBinding() { Unload(); }
};
