// Where a per-scale send shows how far it got and how it ended: the progress window's rows, or
// nowhere. The sends only report; the sink decides columns, texts and colours. Many workers call
// it at once, so an implementation guards what it shares.
#pragma once

#include "core/scale_outcome.h"  // SendResult

class ProgressSink {
 public:
  // `row` is the scale's row, -1 for none; `sentCount` of `registerCount` are accepted so far.
  virtual void ShowSent(int row, int sentCount, int registerCount) = 0;
  // The scale in `row` is done with `result`.
  virtual void ShowOutcome(int row, SendResult result) = 0;

 protected:
  ~ProgressSink() = default;
};
