// Window calls for the grid model's native tests: they record what the model asked for instead of
// touching a window, and can pretend that the calling thread owns the grid window.
#pragma once

#include <mutex>
#include <thread>
#include <vector>
#include "progress/grid_window_calls.h"

struct Notification {
  GridHandle parent;
  int code;
  GridHandle grid;
};

struct FakeWindowLog {
  std::vector<Notification> notifications;
  int repaints = 0;
  int scrollBarUpdates = 0;
  std::vector<GridRecord*> released;
};

// Installs the fakes and clears the log; `windowThread` is the thread treated as the windows' own.
void InstallFakeWindowCalls(std::thread::id windowThread);
// A copy of what has been logged since the last install.
FakeWindowLog FakeLog();
// A distinct fake handle.
GridHandle FakeHandle(int n);
