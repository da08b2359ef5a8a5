// Where a per-scale send shows how far it got and how it ended: the progress window's rows, or
// nowhere. The sends only report; the sink decides columns, texts and colours. Many workers call
// it at once, so an implementation guards what it shares.
#pragma once

// How a per-scale send ended: the return codes of the per-scale export.
enum SendResult { kSendOk = 1, kSendNoLink = -1, kSendConnectFailed = -2, kSendFailed = -4 };

class ProgressSink {
 public:
  // `row` is the scale's row, -1 for none; `sentCount` of `registerCount` are accepted so far.
  virtual void ShowSent(int row, int sentCount, int registerCount) = 0;
  // The scale in `row` is done with `result`.
  virtual void ShowOutcome(int row, SendResult result) = 0;

 protected:
  ~ProgressSink() = default;
};
