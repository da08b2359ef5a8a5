// Loads wirox.dll for the tests and a few file helpers they share.
#include "tests/wirox/wirox_binding_win32.h"


std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, n);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

namespace {

// GetProcAddress gives every entry point one type; going through void(*)() says the cast is meant.
template <typename T>
T Look(HMODULE module, const char* name) {
  return reinterpret_cast<T>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace

bool WiroxBinding::Load(const wchar_t* relativePath) {
  Unload();
  module = LoadLibraryW((ProgramFolder() + relativePath).c_str());
  if (!module) return false;
  ClientConnectEx2 = Look<Connect>(module, "ClientConnectEx2");
  ServerConnectEx2 = Look<Connect>(module, "ServerConnectEx2");
  ClientCloseEx2 = Look<Close>(module, "ClientCloseEx2");
  ServerCloseEx2 = Look<Close>(module, "ServerCloseEx2");
  SendRegisterEx2 = Look<Send>(module, "SendRegisterEx2");
  ReadRegisterEx2 = Look<Read>(module, "ReadRegisterEx2");
  SaveLog = Look<Log>(module, "SaveLog");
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

std::wstring NewTempFolder(const wchar_t* name) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  std::wstring folder = std::wstring(temp) + name + L"-" + std::to_wstring(GetCurrentProcessId());
  RemoveFolder(folder);
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

std::string ReadTextFile(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "";
  std::string text;
  char buffer[4096];
  DWORD n;
  while (ReadFile(file, buffer, sizeof buffer, &n, nullptr) && n > 0) text.append(buffer, n);
  CloseHandle(file);
  return text;
}

void RemoveFolder(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        DeleteFileW((folder + L"\\" + found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  RemoveDirectoryW(folder.c_str());
}
