// wirox.dll loaded the way the product loads it: by file, every entry point looked up by name.
// The tests call the real DLL through these pointers, never its sources.
#pragma once

#include <windows.h>

#include <string>

struct WiroxBinding {
  typedef int(__cdecl* Connect)(const char*, int, const wchar_t*, int);
  typedef int(__cdecl* Close)(int, const wchar_t*);
  typedef int(__cdecl* Send)(int, const char*, int, const wchar_t*, int);
  typedef int(__cdecl* Read)(int, int, char*, int, const wchar_t*, int);
  typedef int(__cdecl* Log)(const wchar_t*, const char*);

  HMODULE module = nullptr;
  Connect ClientConnectEx2 = nullptr;
  Connect ServerConnectEx2 = nullptr;
  Close ClientCloseEx2 = nullptr;
  Close ServerCloseEx2 = nullptr;
  Send SendRegisterEx2 = nullptr;
  Read ReadRegisterEx2 = nullptr;
  Log SaveLog = nullptr;

  // Loads `relativePath` from the folder of the test program. False when it does not load.
  bool Load(const wchar_t* relativePath);
  void Unload();
  ~WiroxBinding() { Unload(); }
};

// The folder of the running test program, with a trailing backslash.
std::wstring ProgramFolder();

// A new empty folder under the temporary folder, for log files.
std::wstring NewTempFolder(const wchar_t* name);

// The whole text of a file, or empty.
std::string ReadTextFile(const std::wstring& path);

// Deletes a folder and the files directly in it.
void RemoveFolder(const std::wstring& folder);
