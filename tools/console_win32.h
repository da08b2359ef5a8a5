// Text out of the tool: bytes as they are (the result text goes out unchanged), and wide text
// (folder names) as a console shows it or, when redirected, in the ANSI code page that Windows
// programs reading a pipe expect.
#pragma once

#include <windows.h>
#include <string>

// Writes `bytes` to `stream` (STD_OUTPUT_HANDLE or STD_ERROR_HANDLE) unchanged.
void WriteBytes(DWORD stream, const std::string& bytes);

// Writes `text` with every LF as CR LF, the line end of Windows consoles and scripts.
void WriteText(DWORD stream, const std::string& text);

// Writes `text` and CR LF to `stream`: to a console as it is, else in the ANSI code page.
void WriteLine(DWORD stream, const std::wstring& text);

// The same for UTF-8 text.
void WriteUtf8Line(DWORD stream, const std::string& text);

// Writes "brontelix: ", `text` and CR LF to the standard error output.
void WriteErrorLine(const std::wstring& text);
