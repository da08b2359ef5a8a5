/*
 * Adapts the Windows profile calls on the scales file to the two readers BuildScaleConfig uses;
 * they keep no state, so the context is null.
 */
#include "files/scale_config_win32.h"

#include <windows.h>
#include "core/fixed_names.h"

namespace {

int ReadProfileInt(void*, const wchar_t* section, const wchar_t* key, int fallback) {
  // The call returns an unsigned value; the cast restores a negative fallback.
  return static_cast<int>(GetPrivateProfileIntW(section, key, fallback, kScalesFilePath));
}

void ReadProfileText(void*, const wchar_t* section, const wchar_t* key, wchar_t* buffer,
                     int size) {
  GetPrivateProfileStringW(section, key, L"", buffer, static_cast<DWORD>(size), kScalesFilePath);
}

}  // namespace

ProfileSource ScalesFileProfile() { return ProfileSource{nullptr, ReadProfileInt, ReadProfileText}; }

ScaleConfig ReadScaleConfig() { return BuildScaleConfig(ScalesFileProfile()); }
