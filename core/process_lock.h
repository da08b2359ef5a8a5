// A lock for state that outlives any one call: it exists from library load (before the entry
// point runs) to unload, so no call has to create it first. On Windows it is a critical section,
// so that no threading runtime keeps records of the host's threads that take it (a library that
// is loaded and freed again would leave those behind); natively a std::mutex, which the
// sanitizers know.
#pragma once

#ifndef _WIN32
#include <mutex>
#endif

class ProcessLock {
 public:
#ifdef _WIN32
  ProcessLock();
  ~ProcessLock();
  void Lock();
  void Unlock();
#else
  ProcessLock() = default;
  void Lock() { mutex_.lock(); }
  void Unlock() { mutex_.unlock(); }
#endif
  ProcessLock(const ProcessLock&) = delete;
  ProcessLock& operator=(const ProcessLock&) = delete;

 private:
#ifdef _WIN32
  // The critical section itself, kept here so that this header needs no windows.h.
  alignas(void*) unsigned char section_[8 * sizeof(void*)];
#else
  std::mutex mutex_;
#endif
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
