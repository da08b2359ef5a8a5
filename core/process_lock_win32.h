// A lock for state that outlives any one call: it exists from library load (before the entry
// point runs) to unload, so no call has to create it first.
#pragma once

#include <windows.h>

class ProcessLock {
 public:
  ProcessLock() { InitializeCriticalSection(&section_); }
  ~ProcessLock() { DeleteCriticalSection(&section_); }
  ProcessLock(const ProcessLock&) = delete;
  ProcessLock& operator=(const ProcessLock&) = delete;
  void Lock() { EnterCriticalSection(&section_); }
  void Unlock() { LeaveCriticalSection(&section_); }

 private:
  CRITICAL_SECTION section_;
};

class ProcessLockGuard {
 public:
  explicit ProcessLockGuard(ProcessLock& lock) : lock_(lock) { lock_.Lock(); }
  ~ProcessLockGuard() { lock_.Unlock(); }
  ProcessLockGuard(const ProcessLockGuard&) = delete;
  ProcessLockGuard& operator=(const ProcessLockGuard&) = delete;

 private:
  ProcessLock& lock_;
};
