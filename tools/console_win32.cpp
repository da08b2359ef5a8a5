/*
 * Writes text to a standard stream; without a usable handle the output is dropped silently.
 * WriteText goes through WriteBytes, while UTF-8 and error lines end in WriteLine, which chooses
 * between console and redirected output.
 */
#include "tools/console_win32.h"

void WriteBytes(DWORD stream, const std::string& bytes) {
  HANDLE out = GetStdHandle(stream);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void WriteText(DWORD stream, const std::string& text) {
  std::string bytes;
  bytes.reserve(text.size() + text.size() / 16);
  // Lines must come in with a bare LF: a CR already there is kept, and CR LF would become CR CR
  // LF.
  for (char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  WriteBytes(stream, bytes);
}

void WriteLine(DWORD stream, const std::wstring& text) {
  const std::wstring line = text + L"\r\n";
  HANDLE out = GetStdHandle(stream);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
  DWORD mode = 0;
  DWORD written = 0;
  // GetConsoleMode fails for a file or pipe, which is how redirected output is told from a
  // console.
  if (GetConsoleMode(out, &mode)) {
    WriteConsoleW(out, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    return;
  }
  // The first call only measures; the second fills a buffer of that size.
  const int n = WideCharToMultiByte(CP_ACP, 0, line.data(), static_cast<int>(line.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  if (n > 0)
    WideCharToMultiByte(CP_ACP, 0, line.data(), static_cast<int>(line.size()), &bytes[0], n, nullptr, nullptr);
  WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void WriteUtf8Line(DWORD stream, const std::string& text) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  // An empty text gives n = 0 and still writes its line end.
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
  WriteLine(stream, wide);
}

void WriteErrorLine(const std::wstring& text) { WriteLine(STD_ERROR_HANDLE, L"brontelix: " + text); }
