// Helpers shared by the Windows tests: a temporary folder, the folder of the test programs, a DLL
// loaded for a test, and running a host program with its output captured.
#pragma once

#include <windows.h>
#include <string>
#include "core/entry_point_win32.h"

// The folder holding the test programs and the DLLs (build/win32/bin), with a trailing "\".
std::wstring BinDir();

// `dir` without its trailing "\", as a command line names a folder.
inline std::wstring Unslashed(const std::wstring& dir) {
  return !dir.empty() && (dir.back() == L'\\' || dir.back() == L'/') ? dir.substr(0, dir.size() - 1) : dir;
}

// A new empty folder under the temporary folder, removed with all it holds at destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::wstring& Path() const { return path_; }  // with a trailing "\"
  std::wstring File(const std::wstring& name) const { return path_ + name; }

 private:
  std::wstring path_;
};

// A TempDir that is the current directory while it exists, so that the library's fixed relative
// file names land in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  bool ready() const { return entered_; }

 private:
  TempDir dir_;
  std::wstring previous_;
  bool entered_ = false;
};

// Copies `name` from BinDir() (or from `from` when given) into `dir`; false on failure.
bool CopyFromBin(const std::wstring& name, const std::wstring& dir, const std::wstring& as = L"");

// A DLL loaded for a test (`path` as LoadLibraryW takes it) and freed again at destruction.
class LoadedLibrary {
 public:
  explicit LoadedLibrary(const std::wstring& path) : module_(LoadLibraryW(path.c_str())) {}
  ~LoadedLibrary() {
    if (module_) FreeLibrary(module_);
  }
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;
  bool loaded() const { return module_ != nullptr; }
  HMODULE module() const { return module_; }
  // The entry point `name` as a function of type F; null when the DLL lacks it.
  template <typename F>
  F Entry(const char* name) const {
    return module_ ? EntryPoint<F>(module_, name) : nullptr;
  }

 private:
  HMODULE module_;
};

struct ProcessResult {
  DWORD exitCode = 0xFFFFFFFF;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs `commandLine` in `workingDir` and waits for it (at most `timeoutMs`, then it is ended).
ProcessResult RunProcess(const std::wstring& commandLine, const std::wstring& workingDir,
                         DWORD timeoutMs = 120000);

std::string Narrow(const std::wstring& w);  // UTF-8
std::wstring Widen(const std::string& s);   // from UTF-8

// Reads a whole file; empty when it cannot be read.
std::string ReadFileBytes(const std::wstring& path);
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);
