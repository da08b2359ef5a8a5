// One folder, one run: a command that reads or writes the files of a data folder holds its lock
// for the whole run, so that two runs on one folder (two scheduled tasks, a send and an import)
// never interleave.
//
// The lock is the file "brontelix.lock" in the folder, opened without any sharing and deleted
// when the last handle goes. The file system decides who has it, so every spelling of the folder
// (a relative path, another case, a short name, a mapped drive or a share reached from another
// machine) meets the same lock, and a run that dies releases it with its handles.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

extern const wchar_t kFolderLockFileName[];

class FolderLock {
 public:
  enum Outcome {
    kHeld,         // this run has the folder
    kBusy,         // another run has it
    kUnavailable,  // the lock file cannot be made (a folder that is not writable, for one)
  };

  FolderLock() = default;
  ~FolderLock() { Release(); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // One try on `folder` (empty for the current folder).
  Outcome TryTake(const std::wstring& folder);

  // Tries until the lock is had when `wait` is set, calling `waiting` once before the first
  // wait; without `wait` a busy folder is kBusy at once.
  Outcome Take(const std::wstring& folder, bool wait, const std::function<void()>& waiting);

  bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }
  void Release();

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};
