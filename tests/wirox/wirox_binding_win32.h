// wirox.dll loaded the way the product loads it: by file, every entry point looked up by name.
// The tests call the real DLL through these pointers, never its sources. Unlike the product's
// binding, a library that lacks an entry point still loads (that one stays null).
#pragma once

#include "send/link_library_win32.h"

struct WiroxBinding : LinkLibrary {
  // Loads `relativePath` from the folder of the test program. False when it does not load.
  bool Load(const wchar_t* relativePath);
  void Unload();
  ~WiroxBinding() { Unload(); }
};
