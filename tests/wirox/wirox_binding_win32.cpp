// Loads wirox.dll for the tests.
#include "tests/wirox/wirox_binding_win32.h"

#include "tests/support/test_support_win32.h"

namespace {

// GetProcAddress gives every entry point one type; going through void(*)() says the cast is meant.
template <typename T>
T Look(HMODULE module, const char* name) {
  return reinterpret_cast<T>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace

bool WiroxBinding::Load(const wchar_t* relativePath) {
  Unload();
  module = LoadLibraryW((BinDir() + relativePath).c_str());
  if (!module) return false;
  ClientConnectEx2 = Look<WiroxConnectFn>(module, "ClientConnectEx2");
  ServerConnectEx2 = Look<WiroxConnectFn>(module, "ServerConnectEx2");
  ClientCloseEx2 = Look<WiroxCloseFn>(module, "ClientCloseEx2");
  ServerCloseEx2 = Look<WiroxCloseFn>(module, "ServerCloseEx2");
  SendRegisterEx2 = Look<WiroxSendRegisterFn>(module, "SendRegisterEx2");
  ReadRegisterEx2 = Look<WiroxReadRegisterFn>(module, "ReadRegisterEx2");
  SaveLog = Look<WiroxSaveLogFn>(module, "SaveLog");
  return true;
}

void WiroxBinding::Unload() {
  if (module) FreeLibrary(module);
  module = nullptr;
  ClientConnectEx2 = ServerConnectEx2 = nullptr;
  ClientCloseEx2 = ServerCloseEx2 = nullptr;
  SendRegisterEx2 = nullptr;
  ReadRegisterEx2 = nullptr;
  SaveLog = nullptr;
}
