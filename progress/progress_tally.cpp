#include "progress/progress_tally.h"

#include <new>

ProgressTally::ProgressTally(int rows, int registerCount)
    : rows_(rows > 0 ? rows : 0),
      registerCount_(registerCount > 0 ? registerCount : 0),
      sent_(new (std::nothrow) std::atomic<int>[static_cast<size_t>(rows_)]),
      ends_(new (std::nothrow) std::atomic<RowEnd>[static_cast<size_t>(rows_)]),
      taken_(new (std::nothrow) int[static_cast<size_t>(rows_)]) {
  // Without memory the line counts nothing rather than the window failing.
  if (!sent_ || !ends_ || !taken_) rows_ = 0;
  for (int r = 0; r < rows_; ++r) {
    sent_[r].store(0, std::memory_order_relaxed);
    ends_[r].store(RowEnd::kRunning, std::memory_order_relaxed);
    taken_[r] = 0;
  }
}

int ProgressTally::SentOf(int row) const {
  return Holds(row) ? sent_[row].load(std::memory_order_relaxed) : 0;
}

bool ProgressTally::TakeSentChange(int row, int& sent) {
  if (!Holds(row)) return false;
  int now = sent_[row].load(std::memory_order_relaxed);
  if (now == taken_[row]) return false;
  taken_[row] = sent = now;
  return true;
}

void ProgressTally::Sent(int row, int sentCount) {
  if (row >= 0 && row < rows_) sent_[row].store(sentCount, std::memory_order_relaxed);
}

void ProgressTally::Ended(int row, RowEnd end) {
  if (row >= 0 && row < rows_) ends_[row].store(end, std::memory_order_relaxed);
}

ProgressCounts ProgressTally::Read() const {
  ProgressCounts counts;
  counts.scales = rows_;
  counts.total = static_cast<long long>(rows_) * registerCount_;
  for (int r = 0; r < rows_; ++r) {
    counts.sent += sent_[r].load(std::memory_order_relaxed);
    RowEnd end = ends_[r].load(std::memory_order_relaxed);
    if (end == RowEnd::kRunning) continue;
    ++counts.finished;
    if (end != RowEnd::kOk) ++counts.failed;
    if (end == RowEnd::kFailed) ++counts.red;
  }
  return counts;
}

bool ProgressTally::Failed(int row) const {
  RowEnd end = ends_[row].load(std::memory_order_relaxed);
  return end == RowEnd::kFailed || end == RowEnd::kNoLink;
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
  RowEnd end = RowEnd::kFailed;
  if (result == kSendOk) end = RowEnd::kOk;
  if (result == kSendNoLink) end = RowEnd::kNoLink;
  // A row that reads as ended shows its final count too.
  if (tally_.Holds(row)) shown_.ShowSent(row, tally_.SentOf(row), tally_.RegisterCount());
  tally_.Ended(row, end);
  shown_.ShowOutcome(row, result);
}

WideString FillNumbers(const WideChar* pattern, const long long* values, int count) {
  WideString out;
  int next = 0;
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
  if (counts.red > 0) {
    const long long values[] = {counts.finished, counts.scales, counts.failed, counts.red,
                                counts.sent,     counts.total};
    return FillNumbers(withRed, values, 6);
  }
  const long long values[] = {counts.finished, counts.scales, counts.failed, counts.sent,
                              counts.total};
  return FillNumbers(plain, values, 5);
}
