/*
 * Turns one line of UTF-16 text into bytes and writes them to standard error, giving up silently
 * when there is no handle or the conversion fails.
 */
#include "core/standard_error_win32.h"

#include <windows.h>
#include <string>

void WriteStandardErrorLine(const wchar_t* text) {
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  if (err == nullptr || err == INVALID_HANDLE_VALUE) return;
  DWORD mode;
  // GetConsoleMode succeeds only on a console handle, so its result tells a console from a pipe or
  // file.
  UINT codePage = GetConsoleMode(err, &mode) ? GetConsoleOutputCP() : CP_UTF8;
  std::wstring line(text);
  line += L"\r\n";
  int n = WideCharToMultiByte(codePage, 0, line.c_str(), static_cast<int>(line.size()), nullptr, 0,
                              nullptr, nullptr);
  if (n <= 0) return;
  std::string bytes(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(codePage, 0, line.c_str(), static_cast<int>(line.size()), &bytes[0], n,
                      nullptr, nullptr);
  DWORD written;
  // WriteFile is unbuffered: nothing waits for a flush.
  WriteFile(err, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}
