/*
 * Answers profile reads of the scales file from two maps kept in the object, and asks the system
 * only for a combination not seen before. Callers get a context pointer with static functions that
 * cast it back to this object, so the object must outlive every source it hands out. Both text
 * readers share one cached lookup and differ in how they report a missing key. No entry is
 * dropped, so a later change to the file goes unseen for keys already asked.
 */
#include "tools/scales_file_reading_win32.h"

#include <windows.h>

#include <cwchar>
#include <vector>
#include "core/fixed_names.h"

ProfileSource ScalesFileReading::Profile() { return ProfileSource{this, ReadInt, ReadText}; }

ConfigTexts ScalesFileReading::RawTexts() { return ConfigTexts{this, ReadRawText}; }

const ScalesFileReading::Raw& ScalesFileReading::ReadRaw(const wchar_t* section, const wchar_t* key,
                                                         int size) {
  // The size is part of the key because the system cuts a value to the buffer: an answer got with
  // 8 units must not serve a call with 64.
  const auto at = std::make_tuple(std::wstring(section), std::wstring(key), size);
  const auto found = raw_.find(at);
  if (found != raw_.end()) return found->second;
  // A default no value can hold tells a missing key from an empty one.
  const wchar_t missing[] = L"\x1F\x1F";
  std::vector<wchar_t> buffer(static_cast<std::size_t>(size > 0 ? size : 1), L'\0');
  GetPrivateProfileStringW(section, key, missing, buffer.data(), static_cast<DWORD>(size),
                           kScalesFilePath);
  Raw raw;
  raw.present = std::wcscmp(buffer.data(), missing) != 0;
  raw.text = buffer.data();
  // Map nodes stay put when others are added, so the returned reference holds as long as the
  // object.
  return raw_.emplace(at, raw).first->second;
}

int ScalesFileReading::ReadInt(void* self, const wchar_t* section, const wchar_t* key, int fallback) {
  auto& ints = static_cast<ScalesFileReading*>(self)->ints_;
  // The fallback belongs to the key, since a missing entry answers 0 to one caller and 5 to
  // another.
  const auto at = std::make_tuple(std::wstring(section), std::wstring(key), fallback);
  const auto found = ints.find(at);
  if (found != ints.end()) return found->second;
  const int value = static_cast<int>(GetPrivateProfileIntW(section, key, fallback, kScalesFilePath));
  ints.emplace(at, value);
  return value;
}

void ScalesFileReading::ReadText(void* self, const wchar_t* section, const wchar_t* key,
                                 wchar_t* buffer, int size) {
  if (size <= 0) return;
  // What a read with an empty default gives: the value, cut to the buffer, or nothing.
  const Raw& raw = static_cast<ScalesFileReading*>(self)->ReadRaw(section, key, size);
  const std::wstring& text = raw.present ? raw.text : std::wstring();
  const std::size_t n = text.size() < static_cast<std::size_t>(size - 1) ? text.size()
                                                                         : static_cast<std::size_t>(size - 1);
  std::wmemcpy(buffer, text.data(), n);
  buffer[n] = L'\0';
}

bool ScalesFileReading::ReadRawText(void* self, const wchar_t* section, const wchar_t* key,
                                    wchar_t* buffer, int size) {
  if (size <= 0) return false;
  const Raw& raw = static_cast<ScalesFileReading*>(self)->ReadRaw(section, key, size);
  const std::size_t n = raw.text.size() < static_cast<std::size_t>(size - 1)
                            ? raw.text.size()
                            : static_cast<std::size_t>(size - 1);
  // For a missing key this copies the marker default, so the buffer counts only when the result is
  // true.
  std::wmemcpy(buffer, raw.text.data(), n);
  buffer[n] = L'\0';
  return raw.present;
}
