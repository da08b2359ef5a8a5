// Process-wide state shared by the batch, its workers and the progress window. All of it is zero
// at load; a batch overwrites it at its start and leaves it in place when it returns.
#pragma once

#include <windows.h>
#include <atomic>
#include "interface/records.h"
#include "interface/result_text.h"

// A critical section that exists from library load (before the entry point runs) to unload.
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

extern _Scale* batchScales;
extern int batchScaleCount;
extern _Register* batchRegisters;
extern int batchRegisterCount;
extern char resultText[kResultTextSize];
extern ProcessLock resultLock;
extern std::atomic<bool> windowRunning;
extern HWND progressWindow;
