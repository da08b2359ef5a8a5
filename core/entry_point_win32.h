// An entry point of a DLL loaded at run time, in the type the caller gives it.
#pragma once

#include <windows.h>

// GetProcAddress gives every entry point one type; going through void(*)() says the cast is
// meant. Null when the DLL has no such export.
template <typename Function>
Function EntryPoint(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}
