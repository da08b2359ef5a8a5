/*
 * Gives the Windows tests temporary folders, child processes with captured output, UTF-8
 * conversion and whole-file reading and writing. Folder paths made here end in a backslash, and
 * the helpers that take a folder append names to it directly. A child's two output streams are
 * collected by one thread each while the caller waits for its end. Failures come back as a false
 * or empty result, not as an exception.
 */
#include "tests/support/test_support_win32.h"

#include <atomic>
#include <thread>

std::wstring BinDir() {
  wchar_t exe[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring dir(exe, n);
  return dir.substr(0, dir.find_last_of(L"\\/") + 1);
}

namespace {

// Deletes depth first, because RemoveDirectoryW takes only an empty folder. `dir` must end in a
// backslash.
void RemoveTree(const std::wstring& dir) {
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW((dir + L"*").c_str(), &found);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      std::wstring path = dir + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path + L"\\");
      } else {
        // DeleteFileW refuses a read-only file, so the attributes are reset first.
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(path.c_str());
      }
    } while (FindNextFileW(h, &found));
    // An open search handle would keep the folder from being removed below.
    FindClose(h);
  }
  RemoveDirectoryW(dir.c_str());
}

std::atomic<unsigned> tempCounter{0};

}  // namespace

TempDir::TempDir() {
  wchar_t base[MAX_PATH];
  GetTempPathW(MAX_PATH, base);
  // The process id keeps parallel test processes apart and the counter the folders within one. If
  // a name is already taken, for example by a leftover folder, creation fails and the next number
  // is tried.
  for (;;) {
    path_ = std::wstring(base) + L"bx" + std::to_wstring(GetCurrentProcessId()) + L"_" +
            std::to_wstring(tempCounter++) + L"\\";
    if (CreateDirectoryW(path_.c_str(), nullptr)) break;
  }
}

TempDir::~TempDir() { RemoveTree(path_); }

TempFolder::TempFolder() {
  wchar_t current[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, current);
  previous_ = current;
  entered_ = SetCurrentDirectoryW(dir_.Path().c_str()) != 0;
}

// Leaves the folder first: a current directory cannot be removed.
TempFolder::~TempFolder() { SetCurrentDirectoryW(previous_.c_str()); }

// `name` may include a subfolder; `as` then gives the plain name to store it under. An existing
// target is overwritten.
bool CopyFromBin(const std::wstring& name, const std::wstring& dir, const std::wstring& as) {
  return CopyFileW((BinDir() + name).c_str(), (dir + (as.empty() ? name : as)).c_str(), FALSE) != 0;
}

namespace {

// Reads until the end of a file, or until a pipe's last write end is closed, so it serves both
// RunProcess and ReadFileBytes.
void Drain(HANDLE pipe, std::string* into) {
  char buffer[4096];
  DWORD n;
  while (ReadFile(pipe, buffer, sizeof buffer, &n, nullptr) && n > 0) into->append(buffer, n);
}

}  // namespace

ProcessResult RunProcess(const std::wstring& commandLine, const std::wstring& workingDir, DWORD timeoutMs) {
  ProcessResult result;
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  HANDLE outRead, outWrite, errRead, errWrite;
  CreatePipe(&outRead, &outWrite, &sa, 0);
  CreatePipe(&errRead, &errWrite, &sa, 0);
  // Only the write ends are for the child; the read ends are taken out of inheritance.
  SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  si.hStdOutput = outWrite;
  si.hStdError = errWrite;
  PROCESS_INFORMATION pi = {};
  // CreateProcessW may write to its command line, so it gets a copy of its own.
  std::wstring cmd = commandLine;
  BOOL ok = CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, TRUE, 0, nullptr,
                           workingDir.empty() ? nullptr : workingDir.c_str(), &si, &pi);
  // Our copies of the write ends must go, or the readers would never see the end of the pipes and
  // the joins would hang.
  CloseHandle(outWrite);
  CloseHandle(errWrite);
  if (ok) {
    // Both pipes are read at once: a child blocked on one full pipe could otherwise never finish
    // the other.
    std::thread outReader(Drain, outRead, &result.out);
    std::thread errReader(Drain, errRead, &result.err);
    if (WaitForSingleObject(pi.hProcess, timeoutMs) == WAIT_TIMEOUT) TerminateProcess(pi.hProcess, 0xDEAD);
    // TerminateProcess does not wait for the end, so this second wait makes the exit code final;
    // after a timeout it is 0xDEAD.
    WaitForSingleObject(pi.hProcess, INFINITE);
    GetExitCodeProcess(pi.hProcess, &result.exitCode);
    outReader.join();
    errReader.join();
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  CloseHandle(outRead);
  CloseHandle(errRead);
  return result;
}

std::string Narrow(const std::wstring& w) {
  // The conversion call fails on a length of 0, so empty text is answered here.
  if (w.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), &s[0], n, nullptr, nullptr);
  return s;
}

std::wstring Widen(const std::string& s) {
  if (s.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), &w[0], n);
  return w;
}

std::string ReadFileBytes(const std::wstring& path) {
  // Sharing for writing lets a log be read while another process still has it open.
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  std::string bytes;
  Drain(h, &bytes);
  CloseHandle(h);
  return bytes;
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD n = 0;
  BOOL ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
  CloseHandle(h);
  return ok && n == bytes.size();
}
