// Whole files as bytes for the file tests, by the fixed relative names the library uses, and a
// handle of the test's own that shares only what a case asks.
#pragma once

#include <windows.h>
#include <string>
#include <vector>

inline bool WriteFileBytes(const wchar_t* name, const std::vector<unsigned char>& bytes) {
  HANDLE file = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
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
