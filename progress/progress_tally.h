// What the workers of a batch report to its progress window: each row's sent count and outcome,
// and the counts behind the summary line (scales finished and failed, red rows, registers sent).
// Every worker reports into its own row's slots without a lock; the window thread takes the
// changes into the rows and adds the slots up when it shows the line.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include "core/progress_sink.h"
#include "core/wide_text.h"

struct ProgressCounts {
  int scales = 0;
  int finished = 0;
  int failed = 0;  // every scale that did not succeed
  int red = 0;     // those of them whose row is red (the others: no link library)
  long long sent = 0;
  long long total = 0;  // registers to send, every scale together
};

class ProgressTally {
 public:
  // `rows` scales, each to be sent `registerCount` registers. Without memory for the rows it
  // counts none.
  ProgressTally(int rows, int registerCount);

  // Reports of a row's own worker; rows out of range are ignored. A row ends once, after its
  // last count.
  void Sent(int row, int sentCount);
  void Ended(int row, SendResult result);

  bool Holds(int row) const { return row >= 0 && row < rows_; }
  // For the one thread that shows the counts: true, with the row's latest count, when it differs
  // from the count this last gave for the row (0 at first).
  bool TakeSentChange(int row, int& sent);
  // For the same thread: true once, with the row's outcome, after the row has ended. A count
  // taken after it is the row's final count.
  bool TakeOutcome(int row, SendResult& result);

  ProgressCounts Read() const;
  // The first and the last row that ended without success, or -1.
  int FirstFailedRow() const;
  int LastFailedRow() const;

 private:
  bool Failed(int row) const;

  int rows_;
  int registerCount_;
  std::unique_ptr<std::atomic<int>[]> sent_;
  std::unique_ptr<std::atomic<int>[]> results_;  // a SendResult once ended, 0 while running
  std::unique_ptr<int[]> taken_;                 // the showing thread's own
  std::unique_ptr<bool[]> outcomeTaken_;         // the showing thread's own
};

// Counts every report in a tally, for the window to show at its own pace: no worker reaches
// into the grid. Reports of rows the tally does not hold go straight on to `shown`.
class TallyingSink : public ProgressSink {
 public:
  TallyingSink(ProgressSink& shown, ProgressTally& tally) : shown_(shown), tally_(tally) {}
  void ShowSent(int row, int sentCount, int registerCount) override;
  void ShowOutcome(int row, SendResult result) override;

 private:
  ProgressSink& shown_;
  ProgressTally& tally_;
};

typedef std::basic_string<WideChar> WideString;

// `pattern` with each "%d" replaced by the next of `values` (none left: nothing) and "%%" by "%";
// any other character, "%" included, stays as it is.
WideString FillNumbers(const WideChar* pattern, const long long* values, int count);

// The summary line from the message patterns: `plain` takes the finished count, the number of
// scales, the failed count, the registers sent and their total; `withRed`, used once a row is
// red, takes the red rows' count after the failed count.
WideString SummaryText(const ProgressCounts& counts, const WideChar* plain,
                       const WideChar* withRed);
