// Appends log lines with one WriteFile on a handle opened for appending only, so lines of many
// threads and processes never interleave inside a line.
#include "wirox/link_log_win32.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>

bool AppendLogLine(const wchar_t* logsPath, const std::string& line) {
  if (!logsPath || !logsPath[0]) return false;
  std::wstring path(logsPath);
  if (path.back() != L'\\' && path.back() != L'/') path += L'\\';
  path += L"wirox.log";

  HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;

  SYSTEMTIME t;
  GetLocalTime(&t);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04u-%02u-%02u %02u:%02u:%02u.%03u ", t.wYear, t.wMonth,
                t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
  std::string text = stamp + line + "\r\n";

  DWORD written = 0;
  BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == text.size();
}
