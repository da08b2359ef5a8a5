// A fresh folder under the temporary path that is the current directory while it exists, so
// that the fixed relative file names land in it. Removed again with what it holds.
#pragma once

#include <windows.h>
#include <string>
#include <vector>

// Creates a uniquely named folder, makes it the current directory and, on destruction, goes back
// to the previous one and deletes the folder. The helpers below write, read or hold open files by
// name, so relative names land in that folder while the object lives. The current directory
// belongs to the whole process, so nested objects must end in reverse order and other threads must
// not rely on relative paths meanwhile.
class TempFolder {
 public:
  TempFolder() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    static unsigned serial = 0;
    // The process id separates programs running at once, the tick count separates runs that reuse
    // an id, and the serial separates folders made within one tick. GetTempPathW ends its path
    // with a backslash, so none is added.
    path_ = std::wstring(temp) + L"bx_files_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
            std::to_wstring(GetTickCount()) + L"_" + std::to_wstring(++serial);
    created_ = CreateDirectoryW(path_.c_str(), nullptr) != 0;
    wchar_t current[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, current);
    previous_ = current;
    entered_ = created_ && SetCurrentDirectoryW(path_.c_str()) != 0;
  }
  ~TempFolder() {
    // Must come first, because Windows does not remove a directory that is a process's current
    // one.
    SetCurrentDirectoryW(previous_.c_str());
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((path_ + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring full = path_ + L"\\" + name;
        // RemoveDirectoryW removes only empty folders, so a test should leave nothing inside a
        // subfolder.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
          RemoveDirectoryW(full.c_str());
        else
          DeleteFileW(full.c_str());
      } while (FindNextFileW(search, &found));
      // An open search keeps the directory in use, so it is closed before the removal.
      FindClose(search);
    }
    RemoveDirectoryW(path_.c_str());
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  bool ready() const { return entered_; }
  const std::wstring& path() const { return path_; }

 private:
  std::wstring path_, previous_;
  bool created_ = false, entered_ = false;
};

inline bool WriteFileBytes(const wchar_t* name, const std::vector<unsigned char>& bytes) {
  HANDLE file = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  // A write that stored fewer bytes than asked counts as a failure.
  return ok && written == bytes.size();
}

inline bool WriteFileText(const wchar_t* name, const std::string& text) {
  return WriteFileBytes(name, std::vector<unsigned char>(text.begin(), text.end()));
}

// The whole file; `exists` tells a missing file from an empty one.
inline std::vector<unsigned char> ReadFileBytes(const wchar_t* name, bool* exists = nullptr) {
  std::vector<unsigned char> bytes;
  HANDLE file = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (exists) *exists = file != INVALID_HANDLE_VALUE;
  if (file == INVALID_HANDLE_VALUE) return bytes;
  unsigned char chunk[4096];
  DWORD got = 0;
  // At the end of the file ReadFile succeeds with zero bytes, which ends the loop.
  while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0)
    bytes.insert(bytes.end(), chunk, chunk + got);
  CloseHandle(file);
  return bytes;
}

// A handle of our own on `name`, closed when it goes.
class HeldFile {
 public:
  HeldFile(const wchar_t* name, DWORD access, DWORD share)
      : handle_(CreateFileW(name, access, share, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr)) {}
  ~HeldFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  bool open() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};
