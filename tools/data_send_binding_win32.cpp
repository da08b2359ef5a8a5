#include "tools/data_send_binding_win32.h"

#include "core/entry_point_win32.h"
#include "core/fixed_names.h"

#ifndef LOAD_LIBRARY_SEARCH_APPLICATION_DIR
#define LOAD_LIBRARY_SEARCH_APPLICATION_DIR 0x00000200
#endif
#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#endif

namespace {

// From here on, DLLs named without a path come from the tool's folder and the system only, so
// the DLL's own run-time load of wirox.dll takes the one beside the tool and never one planted
// beside the data files. Looked up, because Windows 7 has it only with an update; the empty DLL
// folder at least takes the current folder out of the search there.
void KeepCurrentFolderOutOfSearches() {
  typedef BOOL(WINAPI * SetDefaultDllDirectoriesFn)(DWORD);
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  const SetDefaultDllDirectoriesFn found =
      kernel ? EntryPoint<SetDefaultDllDirectoriesFn>(kernel, "SetDefaultDllDirectories") : nullptr;
  if (found) found(LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  SetDllDirectoryW(L"");
}

}  // namespace

std::wstring ToolFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
    if (n == 0) return L"";
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);  // long paths: the name was cut
  }
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

bool BindDataSend(const std::wstring& folder, DataSendBinding* binding, std::wstring* error) {
  *binding = DataSendBinding{};
  if (folder.empty()) {
    *error = L"cannot find the folder of brontelix.exe";
    return false;
  }
  KeepCurrentFolderOutOfSearches();
  // A full path: this file or none. Its own imports are system DLLs only.
  const std::wstring path = folder + kLibraryFile;
  HMODULE module = LoadLibraryW(path.c_str());
  if (!module) {
    *error = L"cannot load " + path + L" (error " + std::to_wstring(GetLastError()) + L")";
    return false;
  }
  binding->dataSend = EntryPoint<DataSendFn>(module, "DataSend");
  if (!binding->dataSend) {
    FreeLibrary(module);
    *binding = DataSendBinding{};
    *error = path + L" has no DataSend";
    return false;
  }
  binding->module = module;
  binding->outcomeCount = EntryPoint<ScaleOutcomeCountFn>(module, "ScaleOutcomeCount");
  binding->outcomeGet = EntryPoint<ScaleOutcomeGetFn>(module, "ScaleOutcomeGet");
  return true;
}

std::vector<_ScaleOutcome> ReadScaleOutcomes(const DataSendBinding& binding) {
  std::vector<_ScaleOutcome> outcomes;
  if (!binding.outcomeCount || !binding.outcomeGet) return outcomes;
  const int count = binding.outcomeCount();
  for (int i = 0; i < count; ++i) {
    _ScaleOutcome o = {};
    o.size = sizeof o;
    if (!binding.outcomeGet(i, &o)) break;
    outcomes.push_back(o);
  }
  return outcomes;
}

void UnbindDataSend(DataSendBinding* binding) {
  if (binding->module) FreeLibrary(binding->module);
  *binding = DataSendBinding{};
}
