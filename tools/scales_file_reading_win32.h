// brontelixScales.ini read once in a run: the check, the ledger's diff and the send's
// explanations ask the same keys, and every profile call reads the file through the system again
// (under Wine a few server requests each). Each distinct call is made once and its answer kept.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include "files/profile_source.h"
#include "tools/config_check.h"

class ScalesFileReading {
 public:
  ScalesFileReading() = default;
  ScalesFileReading(const ScalesFileReading&) = delete;
  ScalesFileReading& operator=(const ScalesFileReading&) = delete;

  // As ScalesFileProfile(): the integer and text reads of the library.
  ProfileSource Profile();
  // The texts as they stand in the file, a missing key told from an empty one.
  ConfigTexts RawTexts();

 private:
  struct Raw {
    bool present = false;
    std::wstring text;
  };
  const Raw& ReadRaw(const wchar_t* section, const wchar_t* key, int size);
  static int ReadInt(void* self, const wchar_t* section, const wchar_t* key, int fallback);
  static void ReadText(void* self, const wchar_t* section, const wchar_t* key, wchar_t* buffer,
                       int size);
  static bool ReadRawText(void* self, const wchar_t* section, const wchar_t* key, wchar_t* buffer,
                          int size);

  std::map<std::tuple<std::wstring, std::wstring, int>, Raw> raw_;   // by section, key, size
  std::map<std::tuple<std::wstring, std::wstring, int>, int> ints_;  // by section, key, fallback
};
