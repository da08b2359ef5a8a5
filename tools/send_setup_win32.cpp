#include "tools/send_setup_win32.h"

#include <windows.h>
#include <cwchar>

namespace {

const wchar_t kConfigFile[] = L".\\brontelixScales.ini";
const wchar_t kItemsFile[] = L".\\brontelixItems.txt";

// Opened as DataSend opens it (no writer may hold it) and longer than the byte-order mark.
bool ItemsReadable() {
  HANDLE file = CreateFileW(kItemsFile, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  const bool longer = GetFileSizeEx(file, &size) && size.QuadPart > 2;
  CloseHandle(file);
  return longer;
}

}  // namespace

bool IsPlainFile(const wchar_t* name) {
  const DWORD attributes = GetFileAttributesW(name);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

SendSetup ReadSendSetup() {
  SendSetup setup;
  setup.configPresent = IsPlainFile(kConfigFile);
  setup.scaleCount = static_cast<int>(GetPrivateProfileIntW(L"config", L"scales", 0, kConfigFile));
  for (int n = 1; n <= setup.scaleCount; ++n) {
    wchar_t section[32];
    std::swprintf(section, sizeof section / sizeof section[0], L"scale%02d", n);
    wchar_t address[255] = L"";
    GetPrivateProfileStringW(section, L"IpAddress", L"", address, 255, kConfigFile);
    if (address[0] != L'\0') continue;
    ++setup.scalesWithoutAddress;
  }
  setup.itemsPresent = IsPlainFile(kItemsFile);
  setup.itemsReadable = setup.itemsPresent && ItemsReadable();
  return setup;
}
