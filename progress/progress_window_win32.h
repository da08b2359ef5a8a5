// The progress window: a top-level window on a thread of its own whose grid shows one row per
// scale of the batch, while the workers write their progress into it.
#pragma once

#include <windows.h>
#include <atomic>
#include <memory>
#include "core/progress_sink.h"
#include "core/records.h"

struct ProgressWindowStart;

// Set while a progress window is open; its thread clears it when the window goes. Process-wide
// (one byte, as hosts expect) so that no batch opens a second window beside one still open.
extern std::atomic<bool> windowRunning;
// The last window created, for whoever must find it from outside (a test closing it).
extern HWND progressWindow;

// The batch's window from its start to its end, on every path out of the batch. Shows the window
// only when `show` and no window is open yet. The sends report through Sink(): to `rows`, or,
// while a window is shown, into its tally, which the window's tick shows in the rows and its
// summary line.
class ProgressWindowGuard {
 public:
  ProgressWindowGuard(bool show, const _Scale* scales, int scaleCount, int registerCount,
                      ProgressSink* rows);
  // Finishes the window with the close time set last (0 until then).
  ~ProgressWindowGuard();
  ProgressWindowGuard(const ProgressWindowGuard&) = delete;
  ProgressWindowGuard& operator=(const ProgressWindowGuard&) = delete;

  // Waits until the window's rows exist when Sink() writes into them directly; returns at once
  // when it counts into the tally, which the window takes in whenever its rows are made.
  void WaitForRows();
  void SetCloseSeconds(int seconds) { closeSeconds_ = seconds; }
  ProgressSink* Sink();

 private:
  ProgressSink* rows_;
  std::unique_ptr<ProgressWindowStart> start_;  // null when no window was started
  int closeSeconds_ = 0;
};
