#include "send/link_library_win32.h"

#include <string>

#include "core/entry_point_win32.h"
#include "core/fixed_names.h"

namespace {

// The folder of `module` (null: the process's exe) with its final "\"; empty when unknown.
std::wstring ModuleFolder(HMODULE module) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(module, &path[0], static_cast<DWORD>(path.size()));
    if (n == 0) return std::wstring();
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    if (path.size() >= 32768) return std::wstring();
    path.resize(path.size() * 2);
  }
  std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// The module this code is part of: Brontelix.dll in the product, the test program in a test.
HMODULE OwnModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&OwnModule), &module);
  return module;
}

std::wstring SystemFolder() {
  wchar_t path[MAX_PATH];
  UINT n = GetSystemDirectoryW(path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return std::wstring();
  return std::wstring(path, n) + L"\\";
}

}  // namespace

void LookUpLinkEntryPoints(LinkLibrary* link) {
  const HMODULE module = link->module;
  link->ClientConnectEx2 = EntryPoint<WiroxConnectFn>(module, "ClientConnectEx2");
  link->ServerConnectEx2 = EntryPoint<WiroxConnectFn>(module, "ServerConnectEx2");
  link->ClientCloseEx2 = EntryPoint<WiroxCloseFn>(module, "ClientCloseEx2");
  link->ServerCloseEx2 = EntryPoint<WiroxCloseFn>(module, "ServerCloseEx2");
  link->SendRegisterEx2 = EntryPoint<WiroxSendRegisterFn>(module, "SendRegisterEx2");
  link->ReadRegisterEx2 = EntryPoint<WiroxReadRegisterFn>(module, "ReadRegisterEx2");
  link->SaveLog = EntryPoint<WiroxSaveLogFn>(module, "SaveLog");
}

LinkBindStatus BindLinkLibrary(const wchar_t* fileName, LinkLibrary* link, DWORD loadFlags) {
  *link = LinkLibrary{};
  link->module = LoadLibraryExW(fileName, nullptr, loadFlags);
  if (!link->module) return kLinkLibraryMissing;
  LookUpLinkEntryPoints(link);
  if (!link->ClientConnectEx2 || !link->ServerConnectEx2 || !link->ClientCloseEx2 ||
      !link->ServerCloseEx2 || !link->SendRegisterEx2 || !link->ReadRegisterEx2 || !link->SaveLog) {
    ReleaseLinkLibrary(link);
    return kLinkEntryPointMissing;
  }
  return kLinkBound;
}

std::vector<std::wstring> WiroxCandidates() {
  std::vector<std::wstring> paths;
  const std::wstring folders[] = {ModuleFolder(OwnModule()), ModuleFolder(nullptr), SystemFolder()};
  for (const std::wstring& folder : folders) {
    if (folder.empty()) continue;
    std::wstring path = folder + kLinkLibraryFile;
    bool seen = false;
    for (const std::wstring& p : paths) seen = seen || lstrcmpiW(p.c_str(), path.c_str()) == 0;
    if (!seen) paths.push_back(path);
  }
  return paths;
}

// By full path only: a name alone would also be looked for in the current folder, which for
// DataSend is a data folder that others write to.
LinkBindStatus BindWirox(LinkLibrary* link) {
  LinkBindStatus status = kLinkLibraryMissing;
  for (const std::wstring& path : WiroxCandidates()) {
    // Its own dependencies are looked for in its folder first.
    LinkBindStatus tried = BindLinkLibrary(path.c_str(), link, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (tried == kLinkBound) return tried;
    if (tried == kLinkEntryPointMissing) status = tried;
  }
  return status;
}

void ReleaseLinkLibrary(LinkLibrary* link) {
  if (link->module) {
    FreeLibrary(link->module);
    link->module = nullptr;
  }
}
