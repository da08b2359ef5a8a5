#include "files/scale_config_win32.h"

#include <windows.h>

namespace {

// Relative with ".\" so the profile calls look in the current directory, not the Windows one.
const wchar_t kScalesFile[] = L".\\brontelixScales.ini";

int ReadProfileInt(void*, const wchar_t* section, const wchar_t* key, int fallback) {
  return static_cast<int>(GetPrivateProfileIntW(section, key, fallback, kScalesFile));
}

void ReadProfileText(void*, const wchar_t* section, const wchar_t* key, wchar_t* buffer,
                     int size) {
  GetPrivateProfileStringW(section, key, L"", buffer, static_cast<DWORD>(size), kScalesFile);
}

}  // namespace

ProfileSource ScalesFileProfile() { return ProfileSource{nullptr, ReadProfileInt, ReadProfileText}; }

ScaleConfig ReadScaleConfig() { return BuildScaleConfig(ScalesFileProfile()); }
