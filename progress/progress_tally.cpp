/*
 * Carries progress from the sending workers to the thread that shows it, through one pair of
 * atomic slots per row. TallyingSink stores the reports in the slots; the showing thread polls
 * them with TakeSentChange and TakeOutcome, which remember what was already handed out, and Read
 * sums them for the summary text. A row's result is stored with release after its last count, so
 * an acquiring reader that sees the result also sees that count.
 */
#include "progress/progress_tally.h"

#include <new>

// rows_ is declared before the arrays, so it is already clamped when it gives their size.
ProgressTally::ProgressTally(int rows, int registerCount)
    : rows_(rows > 0 ? rows : 0),
      registerCount_(registerCount > 0 ? registerCount : 0),
      sent_(new (std::nothrow) std::atomic<int>[static_cast<size_t>(rows_)]),
      results_(new (std::nothrow) std::atomic<int>[static_cast<size_t>(rows_)]),
      taken_(new (std::nothrow) int[static_cast<size_t>(rows_)]),
      outcomeTaken_(new (std::nothrow) bool[static_cast<size_t>(rows_)]) {
  // Without memory the tally holds no row, and the reports go straight on to the rows.
  if (!sent_ || !results_ || !taken_ || !outcomeTaken_) rows_ = 0;
  for (int r = 0; r < rows_; ++r) {
    sent_[r].store(0, std::memory_order_relaxed);
    results_[r].store(0, std::memory_order_relaxed);
    taken_[r] = 0;
    outcomeTaken_[r] = false;
  }
}

bool ProgressTally::TakeSentChange(int row, int& sent) {
  if (!Holds(row)) return false;
  // Counts in between are skipped: if a worker stores 3, 4 and 5 between two calls, the next call
  // gives 5 and the one after it returns false.
  int now = sent_[row].load(std::memory_order_relaxed);
  if (now == taken_[row]) return false;
  taken_[row] = sent = now;
  return true;
}

bool ProgressTally::TakeOutcome(int row, SendResult& result) {
  if (!Holds(row) || outcomeTaken_[row]) return false;
  // Acquired, so that the worker's last count is seen with it.
  int ended = results_[row].load(std::memory_order_acquire);
  if (ended == 0) return false;
  outcomeTaken_[row] = true;
  result = static_cast<SendResult>(ended);
  return true;
}

void ProgressTally::Sent(int row, int sentCount) {
  if (Holds(row)) sent_[row].store(sentCount, std::memory_order_relaxed);
}

void ProgressTally::Ended(int row, SendResult result) {
  if (Holds(row)) results_[row].store(result, std::memory_order_release);
}

ProgressCounts ProgressTally::Read() const {
  ProgressCounts counts;
  counts.scales = rows_;
  counts.total = static_cast<long long>(rows_) * registerCount_;
  // Workers may still be writing while the slots are read one by one, so the sums are a running
  // view, not one instant.
  for (int r = 0; r < rows_; ++r) {
    counts.sent += sent_[r].load(std::memory_order_relaxed);
    int end = results_[r].load(std::memory_order_relaxed);
    if (end == 0) continue;
    ++counts.finished;
    if (end != kSendOk) ++counts.failed;
    // Every failure but a missing link library turns its row red.
    if (end != kSendOk && end != kSendNoLink) ++counts.red;
  }
  return counts;
}

bool ProgressTally::Failed(int row) const {
  // There is no range check here: callers pass rows from 0 to rows_ - 1.
  int end = results_[row].load(std::memory_order_relaxed);
  return end != 0 && end != kSendOk;
}

int ProgressTally::FirstFailedRow() const {
  for (int r = 0; r < rows_; ++r)
    if (Failed(r)) return r;
  return -1;
}

int ProgressTally::LastFailedRow() const {
  for (int r = rows_ - 1; r >= 0; --r)
    if (Failed(r)) return r;
  return -1;
}

void TallyingSink::ShowSent(int row, int sentCount, int registerCount) {
  if (!tally_.Holds(row)) {
    shown_.ShowSent(row, sentCount, registerCount);
    return;
  }
  tally_.Sent(row, sentCount);
}

void TallyingSink::ShowOutcome(int row, SendResult result) {
  if (!tally_.Holds(row)) {
    shown_.ShowOutcome(row, result);
    return;
  }
  tally_.Ended(row, result);
}

WideString FillNumbers(const WideChar* pattern, const long long* values, int count) {
  WideString out;
  int next = 0;
  // With the values 3 and 7, "%d/%d 5%%" gives "3/7 5%". At the last character p[1] is the
  // terminator, so a lone % there is copied as it is.
  for (const WideChar* p = pattern; p && *p; ++p) {
    if (p[0] == '%' && p[1] == '%') {
      out += '%';
      ++p;
    } else if (p[0] == '%' && p[1] == 'd') {
      if (next < count) {
        std::string digits = std::to_string(values[next++]);
        out.append(digits.begin(), digits.end());
      }
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

WideString SummaryText(const ProgressCounts& counts, const WideChar* plain,
                       const WideChar* withRed) {
  // FillNumbers fills by position, so each array must list its values in the order of the
  // pattern's %d marks.
  if (counts.red > 0) {
    const long long values[] = {counts.finished, counts.scales, counts.failed, counts.red,
                                counts.sent,     counts.total};
    return FillNumbers(withRed, values, 6);
  }
  const long long values[] = {counts.finished, counts.scales, counts.failed, counts.sent,
                              counts.total};
  return FillNumbers(plain, values, 5);
}
