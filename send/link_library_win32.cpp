#include "send/link_library_win32.h"

namespace {

// GetProcAddress gives every entry point one type; going through void(*)() says the cast is meant.
template <typename T>
void Look(HMODULE module, const char* name, T* entry) {
  *entry = reinterpret_cast<T>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace

void LookUpLinkEntryPoints(LinkLibrary* link) {
  Look(link->module, "ClientConnectEx2", &link->ClientConnectEx2);
  Look(link->module, "ServerConnectEx2", &link->ServerConnectEx2);
  Look(link->module, "ClientCloseEx2", &link->ClientCloseEx2);
  Look(link->module, "ServerCloseEx2", &link->ServerCloseEx2);
  Look(link->module, "SendRegisterEx2", &link->SendRegisterEx2);
  Look(link->module, "ReadRegisterEx2", &link->ReadRegisterEx2);
  Look(link->module, "SaveLog", &link->SaveLog);
}

LinkBindStatus BindLinkLibrary(const wchar_t* fileName, LinkLibrary* link) {
  *link = LinkLibrary{};
  link->module = LoadLibraryW(fileName);
  if (!link->module) return kLinkLibraryMissing;
  LookUpLinkEntryPoints(link);
  if (!link->ClientConnectEx2 || !link->ServerConnectEx2 || !link->ClientCloseEx2 ||
      !link->ServerCloseEx2 || !link->SendRegisterEx2 || !link->ReadRegisterEx2 || !link->SaveLog) {
    ReleaseLinkLibrary(link);
    return kLinkEntryPointMissing;
  }
  return kLinkBound;
}

LinkBindStatus BindWirox(LinkLibrary* link) { return BindLinkLibrary(L"wirox.dll", link); }

void ReleaseLinkLibrary(LinkLibrary* link) {
  if (link->module) {
    FreeLibrary(link->module);
    link->module = nullptr;
  }
}
