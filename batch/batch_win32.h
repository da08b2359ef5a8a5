// The batch: one worker thread per scale, each running a per-scale send, with the progress
// window when asked, and the result text built from the workers' outcomes.
#pragma once

#include "core/process_lock.h"
#include "core/progress_sink.h"
#include "core/records.h"
#include "send/link_library_win32.h"

// One batch, made by its export and passed down to every worker.
struct Batch {
  _Scale* scales = nullptr;
  int scaleCount = 0;
  // The items to turn into registers; null when the host gave `registers` itself.
  const _Item* items = nullptr;
  // The host's registers, sent to every scale and shared read-only by the workers; a register's
  // `status` becomes 1 (under `resultLock`) once some scale accepted it. Unused with `items`:
  // the batch makes the registers of those itself.
  _Register* registers = nullptr;
  int registerCount = 0;  // of items, or of registers
  ProgressSink* sink = nullptr;  // the rows; the window, when shown, reports into them
  LinkBinder bindLink = &BindWirox;
  // Where the outcome goes: the result text the export returns, and the lock the workers take
  // to record into it.
  char* resultText = nullptr;
  ProcessLock* resultLock = nullptr;
  // One slot per scale (or null): each worker writes its scale's outcome there under the lock.
  // Slots of scales whose worker never ran keep what they held.
  _ScaleOutcome* outcomes = nullptr;
};

// Runs the batch: shows the progress window when `showWindow` is nonzero and none is open,
// sends to every scale at once and waits for all of them, fills the result text, then leaves the
// window open for `closeTime` seconds (-1: until the user closes it). Throws nothing but what
// allocation may throw; the window is finished on every path.
void RunBatch(const Batch& batch, int showWindow, int closeTime);
