#include "files/results_file_win32.h"

#include <windows.h>
#include <cstring>
#include "core/fixed_names.h"
#include "core/result_text.h"

void ResultsFileWrite(const char* resultText) {
  HANDLE file = CreateFileW(kResultsFilePath, GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  // Bytes go out as they are: no code page, no translation but the one line end.
  char bytes[kResultTextSize + 2];
  const std::size_t length = strnlen(resultText, kResultTextSize);
  std::memcpy(bytes, resultText, length);
  bytes[length] = '\r';
  bytes[length + 1] = '\n';
  DWORD written = 0;
  WriteFile(file, bytes, static_cast<DWORD>(length + 2), &written, nullptr);
  CloseHandle(file);
}
