// Fake window calls: a log under a mutex of its own, since the model calls them from any thread.
#include "tests/progress/fake_window_calls.h"

#include <cstdint>

namespace {

// Guards the log and windowThread together; each fake holds it for its whole body, so FakeLog
// copies a consistent log while other threads call in.
std::mutex logLock;
FakeWindowLog log;
std::thread::id windowThread;

void Notify(GridHandle parent, int code, GridHandle grid) {
  std::lock_guard<std::mutex> guard(logLock);
  log.notifications.push_back({parent, code, grid});
}

bool OnWindowThread(GridHandle) {
  std::lock_guard<std::mutex> guard(logLock);
  return std::this_thread::get_id() == windowThread;
}

void Repaint(GridHandle) {
  std::lock_guard<std::mutex> guard(logLock);
  ++log.repaints;
}

void UpdateScrollBars(GridHandle) {
  std::lock_guard<std::mutex> guard(logLock);
  ++log.scrollBarUpdates;
}

// Keeps the record's address alone and frees nothing.
void Release(GridRecord& record) {
  std::lock_guard<std::mutex> guard(logLock);
  log.released.push_back(&record);
}

// Filled by position, so the order must follow the members of GridWindowCalls.
const GridWindowCalls kFakeCalls = {Notify, OnWindowThread, Repaint, UpdateScrollBars, Release};

}  // namespace

void InstallFakeWindowCalls(std::thread::id thread) {
  {
    // The inner block ends the lock before SetGridWindowCalls runs.
    std::lock_guard<std::mutex> guard(logLock);
    log = FakeWindowLog();
    windowThread = thread;
  }
  SetGridWindowCalls(&kFakeCalls);
}

FakeWindowLog FakeLog() {
  std::lock_guard<std::mutex> guard(logLock);
  return log;
}

GridHandle FakeHandle(int n) {
  // FakeHandle(2) is 0x10020; from n = 0 up, handles differ and are not null.
  return reinterpret_cast<GridHandle>(static_cast<std::uintptr_t>(0x10000 + 16 * n));
}
