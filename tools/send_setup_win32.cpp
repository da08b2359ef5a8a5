/*
 * Gathers from the current folder which files exist, how many scales are configured and whether
 * the items can be read, for SendExitCode and SendExplanation to judge. Configuration keys go
 * through the caller's reading, so answers it already holds are reused. The item count is not
 * taken here and stays 0.
 */
#include "tools/send_setup_win32.h"

#include <windows.h>
#include "core/fixed_names.h"
#include "files/scale_config.h"

namespace {

// Opened as DataSend opens it (no writer may hold it) and longer than the byte-order mark.
bool ItemsReadable() {
  HANDLE file = CreateFileW(kItemsFilePath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  // A file of 2 bytes has room for the mark alone and counts as unreadable; 3 bytes pass.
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
  ScalesFileReading reading;
  return ReadSendSetup(&reading);
}

SendSetup ReadSendSetup(ScalesFileReading* reading) {
  SendSetup setup;
  setup.configPresent = IsPlainFile(kScalesFilePath);
  const ProfileSource profile = reading->Profile();
  // A missing file or key gives the fallback 0, and the loop does not run.
  setup.scaleCount = profile.readInt(profile.context, kConfigSection, kKeyScales, 0);
  for (int n = 1; n <= setup.scaleCount; ++n) {
    wchar_t section[17];
    ScaleSectionName(n, section);
    wchar_t address[kScaleTextUnits] = L"";
    profile.readText(profile.context, section, kKeyIpAddress, address, kScaleTextUnits);
    // readText gives an empty text for a missing key as for an empty value, so both count as no
    // address.
    if (address[0] != L'\0') continue;
    ++setup.scalesWithoutAddress;
  }
  setup.itemsPresent = IsPlainFile(kItemsFilePath);
  setup.itemsReadable = setup.itemsPresent && ItemsReadable();
  return setup;
}
