// The POSIX thread calls that the compiler's own runtime makes inside Brontelix.dll (frame
// registration at load and unload, the unwinder and the exception memory pool, thread-local
// storage of the exception state), answered here over the platform's own calls. Without them the
// linker takes the static POSIX threads library, which keeps a record (a duplicate of the thread's
// handle and an event) of every thread that reaches it, the loading thread included, and never
// frees those of threads it did not start: a host that loads and frees the library would lose
// them each time. The locks are held for a few instructions, so a lock word that spins and yields
// is enough and needs nothing released at unload; the keys are the platform's TLS slots, whose
// values' destructors run when a thread ends and, for the unloading thread, at unload. At unload
// the runtime's pool for exceptions goes too.
#include <windows.h>

#include <cstdint>

namespace __gnu_cxx {
// Frees the C++ runtime's memory pool for exceptions thrown when memory runs out, which it
// otherwise never releases: at every unload it would be lost.
void __freeres();
}  // namespace __gnu_cxx

extern "C" {

// The types as the POSIX threads library's header declares them.
typedef long pthread_once_t;
typedef intptr_t pthread_mutex_t;
typedef unsigned pthread_key_t;
typedef void* pthread_mutexattr_t_opaque;

}  // extern "C"

namespace {

enum : LONG { kOnceNotRun = 0, kOnceRunning = 1, kOnceDone = 2 };
// A mutex word: 1 held; anything else (0, or a static initialiser's negative value) free.
enum : LONG { kMutexFree = 0, kMutexHeld = 1 };

// The runtime makes one or two keys; a few more leave room.
const int kMaxKeys = 8;
struct Key {
  DWORD slot = TLS_OUT_OF_INDEXES;
  void (*destructor)(void*) = nullptr;
};
Key keys[kMaxKeys];
volatile LONG keyCount;

volatile LONG* Word(void* p) { return static_cast<volatile LONG*>(p); }

// What a thread that ends (or unloads the library) still holds in the keys, released as the
// POSIX rules say: every non-null value, its slot cleared first.
void RunDestructors() {
  const LONG n = keyCount;
  for (LONG k = 0; k < n && k < kMaxKeys; ++k) {
    if (keys[k].slot == TLS_OUT_OF_INDEXES || !keys[k].destructor) continue;
    void* value = TlsGetValue(keys[k].slot);
    if (!value) continue;
    TlsSetValue(keys[k].slot, nullptr);
    keys[k].destructor(value);
  }
}

void FreeKeys() {
  const LONG n = keyCount;
  for (LONG k = 0; k < n && k < kMaxKeys; ++k)
    if (keys[k].slot != TLS_OUT_OF_INDEXES) TlsFree(keys[k].slot);
  keyCount = 0;
}

// At the process's exit (`reserved` set) nothing is released: the memory goes with the process.
void NTAPI ThreadsCallback(PVOID, DWORD reason, PVOID reserved) {
  if (reason == DLL_THREAD_DETACH) RunDestructors();
  if (reason == DLL_PROCESS_DETACH && !reserved) {
    RunDestructors();
    FreeKeys();
    __gnu_cxx::__freeres();
  }
}

}  // namespace

// Called by the loader, as DllMain is, when a thread ends and when the library is unloaded.
extern "C" const IMAGE_TLS_DIRECTORY _tls_used;
extern "C" __attribute__((section(".CRT$XLY"), used)) const PIMAGE_TLS_CALLBACK brontelixThreadsCallback = ThreadsCallback;
// Keeps the image's TLS directory, which lists the callback.
extern "C" __attribute__((used)) const void* const brontelixTlsDirectory = &_tls_used;

extern "C" {

int pthread_once(pthread_once_t* once, void (*routine)(void)) {
  volatile LONG* state = Word(once);
  if (InterlockedCompareExchange(state, kOnceRunning, kOnceNotRun) == kOnceNotRun) {
    routine();
    InterlockedExchange(state, kOnceDone);
    return 0;
  }
  while (InterlockedCompareExchange(state, kOnceDone, kOnceDone) != kOnceDone) SwitchToThread();
  return 0;
}

int pthread_mutex_init(pthread_mutex_t* mutex, const pthread_mutexattr_t_opaque*) {
  InterlockedExchange(Word(mutex), kMutexFree);
  return 0;
}

int pthread_mutex_destroy(pthread_mutex_t*) { return 0; }

int pthread_mutex_lock(pthread_mutex_t* mutex) {
  static_assert(sizeof(pthread_mutex_t) == sizeof(LONG), "a mutex is one 32-bit word");
  volatile LONG* word = Word(mutex);
  for (;;) {
    const LONG seen = *word;
    if (seen != kMutexHeld && InterlockedCompareExchange(word, kMutexHeld, seen) == seen) return 0;
    SwitchToThread();
  }
}

int pthread_mutex_trylock(pthread_mutex_t* mutex) {
  volatile LONG* word = Word(mutex);
  const LONG seen = *word;
  if (seen != kMutexHeld && InterlockedCompareExchange(word, kMutexHeld, seen) == seen) return 0;
  return 16;  // EBUSY
}

int pthread_mutex_unlock(pthread_mutex_t* mutex) {
  InterlockedExchange(Word(mutex), kMutexFree);
  return 0;
}

int pthread_key_create(pthread_key_t* key, void (*destructor)(void*)) {
  const LONG k = InterlockedIncrement(&keyCount) - 1;
  if (k >= kMaxKeys) {
    InterlockedDecrement(&keyCount);
    return 11;  // EAGAIN
  }
  const DWORD slot = TlsAlloc();
  if (slot == TLS_OUT_OF_INDEXES) {
    keys[k].slot = TLS_OUT_OF_INDEXES;
    return 11;
  }
  keys[k].destructor = destructor;
  keys[k].slot = slot;
  *key = static_cast<pthread_key_t>(k);
  return 0;
}

int pthread_key_delete(pthread_key_t key) {
  if (key >= kMaxKeys || keys[key].slot == TLS_OUT_OF_INDEXES) return 22;  // EINVAL
  TlsFree(keys[key].slot);
  keys[key].slot = TLS_OUT_OF_INDEXES;
  return 0;
}

void* pthread_getspecific(pthread_key_t key) {
  if (key >= kMaxKeys || keys[key].slot == TLS_OUT_OF_INDEXES) return nullptr;
  const DWORD error = GetLastError();  // as the POSIX call, it leaves the error alone
  void* value = TlsGetValue(keys[key].slot);
  SetLastError(error);
  return value;
}

int pthread_setspecific(pthread_key_t key, const void* value) {
  if (key >= kMaxKeys || keys[key].slot == TLS_OUT_OF_INDEXES) return 22;
  return TlsSetValue(keys[key].slot, const_cast<void*>(value)) ? 0 : 12;  // ENOMEM
}

}  // extern "C"
