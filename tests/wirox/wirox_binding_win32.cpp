// Loads wirox.dll for the tests.
#include "tests/wirox/wirox_binding_win32.h"

#include "tests/support/test_support_win32.h"

// Unloads before loading, so a failed load leaves no pointers from the previous library.
bool WiroxBinding::Load(const wchar_t* relativePath) {
  Unload();
  module = LoadLibraryW((BinDir() + relativePath).c_str());
  if (!module) return false;
  LookUpLinkEntryPoints(this);
  return true;
}

void WiroxBinding::Unload() {
  ReleaseLinkLibrary(this);
  // Comes after the release, because it overwrites module.
  static_cast<LinkLibrary&>(*this) = LinkLibrary{};
}
