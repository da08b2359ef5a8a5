#include "tools/folder_lock_win32.h"

const wchar_t kFolderLockFileName[] = L"brontelix.lock";

namespace {

std::wstring LockPath(const std::wstring& folder) {
  std::wstring path = folder.empty() ? L"." : folder;
  if (path.back() != L'\\' && path.back() != L'/') path += L'\\';
  return path + kFolderLockFileName;
}

// How often a waiting run looks again.
const DWORD kRetryMilliseconds = 100;

}  // namespace

FolderLock::Outcome FolderLock::TryTake(const std::wstring& folder) {
  if (Held()) return kHeld;
  const std::wstring path = LockPath(folder);
  handle_ = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (Held()) return kHeld;
  const DWORD error = GetLastError();
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return kBusy;
  // A lock file that its holder is just deleting refuses access for a moment; a folder that
  // refuses to create it has no lock file at all, and a folder of that name refuses it for good:
  // no run holds that, so waiting for it would never end.
  if (error == ERROR_ACCESS_DENIED) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
      return kBusy;
  }
  return kUnavailable;
}

FolderLock::Outcome FolderLock::Take(const std::wstring& folder, bool wait,
                                     const std::function<void()>& waiting) {
  Outcome outcome = TryTake(folder);
  if (outcome != kBusy || !wait) return outcome;
  if (waiting) waiting();
  while ((outcome = TryTake(folder)) == kBusy) Sleep(kRetryMilliseconds);
  return outcome;
}

void FolderLock::Release() {
  if (!Held()) return;
  CloseHandle(handle_);
  handle_ = INVALID_HANDLE_VALUE;
}
