/*
 * Runs a Windows critical section inside the lock object's own raw bytes: the constructor
 * initializes it, Lock and Unlock enter and leave it, and the destructor deletes it.
 */
#include "core/process_lock.h"

#include <windows.h>

namespace {

static_assert(sizeof(CRITICAL_SECTION) <= 8 * sizeof(void*), "the lock's storage holds a critical section");

CRITICAL_SECTION* Section(unsigned char* storage) { return reinterpret_cast<CRITICAL_SECTION*>(storage); }

}  // namespace

ProcessLock::ProcessLock() { InitializeCriticalSection(Section(section_)); }
ProcessLock::~ProcessLock() { DeleteCriticalSection(Section(section_)); }
void ProcessLock::Lock() { EnterCriticalSection(Section(section_)); }
void ProcessLock::Unlock() { LeaveCriticalSection(Section(section_)); }
