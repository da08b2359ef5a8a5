// The summary line's counts as workers report them, and its text from the message patterns.
#include "progress/progress_tally.h"

#include <gtest/gtest.h>
#include <thread>
#include <utility>
#include <vector>

namespace {

WideString Wide(const char* text) { return WideString(text, text + std::char_traits<char>::length(text)); }

const WideString kPlain = Wide("%d of %d finished, %d failed; %d of %d sent");
const WideString kWithRed = Wide("%d of %d finished, %d failed, %d red; %d of %d sent");

TEST(ProgressTally, CountsWhatTheRowsReport) {
  ProgressTally tally(4, 10);
  ProgressCounts start = tally.Read();
  EXPECT_EQ(SummaryText(start, kPlain.c_str(), kWithRed.c_str()),
            Wide("0 of 4 finished, 0 failed; 0 of 40 sent"));
  EXPECT_EQ(tally.FirstFailedRow(), -1);
  EXPECT_EQ(tally.LastFailedRow(), -1);

  tally.Sent(0, 10);
  tally.Ended(0, RowEnd::kOk);
  tally.Sent(1, 3);  // a row's latest count replaces its earlier one
  tally.Sent(1, 4);
  tally.Sent(7, 5);  // no such row
  tally.Sent(-1, 5);
  EXPECT_EQ(SummaryText(tally.Read(), kPlain.c_str(), kWithRed.c_str()),
            Wide("1 of 4 finished, 0 failed; 14 of 40 sent"));

  tally.Ended(3, RowEnd::kNoLink);
  EXPECT_EQ(SummaryText(tally.Read(), kPlain.c_str(), kWithRed.c_str()),
            Wide("2 of 4 finished, 1 failed; 14 of 40 sent"))
      << "a missing link library leaves no red row";
  EXPECT_EQ(tally.FirstFailedRow(), 3);
  tally.Ended(2, RowEnd::kFailed);
  tally.Ended(1, RowEnd::kFailed);
  ProgressCounts end = tally.Read();
  EXPECT_EQ(end.red, 2);
  EXPECT_EQ(SummaryText(end, kPlain.c_str(), kWithRed.c_str()),
            Wide("4 of 4 finished, 3 failed, 2 red; 14 of 40 sent"));
  EXPECT_EQ(tally.FirstFailedRow(), 1);
  EXPECT_EQ(tally.LastFailedRow(), 3);
}

TEST(ProgressTally, ManyWorkersAtOnce) {
  const int rows = 64, registers = 500;
  ProgressTally tally(rows, registers);
  std::vector<std::thread> workers;
  for (int r = 0; r < rows; ++r)
    workers.emplace_back([&tally, r] {
      for (int k = 1; k <= registers; ++k) tally.Sent(r, k);
      tally.Ended(r, r % 8 == 5 ? RowEnd::kFailed : RowEnd::kOk);
    });
  // The window thread reads and takes the counts while they report.
  std::vector<int> shown(rows, 0);
  for (int i = 0; i < 100; ++i) {
    ProgressCounts now = tally.Read();
    EXPECT_LE(now.sent, now.total);
    EXPECT_LE(now.finished, rows);
    for (int r = 0; r < rows; ++r) {
      int sent;
      if (tally.TakeSentChange(r, sent)) {
        EXPECT_GT(sent, shown[r]) << "counts only grow";
        shown[r] = sent;
      }
    }
  }
  for (std::thread& w : workers) w.join();
  for (int r = 0; r < rows; ++r) {
    int sent = shown[r];
    tally.TakeSentChange(r, sent);
    EXPECT_EQ(sent, registers) << "the last count is taken";
    EXPECT_FALSE(tally.TakeSentChange(r, sent)) << "and only once";
  }
  ProgressCounts end = tally.Read();
  EXPECT_EQ(end.sent, static_cast<long long>(rows) * registers);
  EXPECT_EQ(end.finished, rows);
  EXPECT_EQ(end.red, rows / 8);
  EXPECT_EQ(tally.FirstFailedRow(), 5);
  EXPECT_EQ(tally.LastFailedRow(), 61);
}

// Records what reaches it, as the window's rows would show it.
struct RecordingSink : ProgressSink {
  std::vector<std::pair<int, int>> sent;
  std::vector<std::pair<int, SendResult>> outcomes;
  void ShowSent(int row, int sentCount, int) override { sent.emplace_back(row, sentCount); }
  void ShowOutcome(int row, SendResult result) override { outcomes.emplace_back(row, result); }
};

TEST(TallyingSink, CountsEveryReportAndPassesOutcomesOnAfterTheirLastCount) {
  RecordingSink rows;
  ProgressTally tally(4, 2);
  TallyingSink sink(rows, tally);
  sink.ShowSent(0, 1, 2);
  sink.ShowSent(0, 2, 2);
  EXPECT_TRUE(rows.sent.empty()) << "counts stay in the tally for the window";
  int sent = 0;
  EXPECT_TRUE(tally.TakeSentChange(0, sent));
  EXPECT_EQ(sent, 2);
  sink.ShowOutcome(0, kSendOk);
  sink.ShowOutcome(1, kSendNoLink);
  sink.ShowSent(2, 1, 2);
  sink.ShowOutcome(2, kSendFailed);
  sink.ShowOutcome(3, kSendConnectFailed);
  sink.ShowSent(-1, 2, 2);  // no row: straight on
  ProgressCounts counts = tally.Read();
  EXPECT_EQ(counts.finished, 4);
  EXPECT_EQ(counts.failed, 3);
  EXPECT_EQ(counts.red, 2) << "sending and connection failures are red, a missing library is not";
  EXPECT_EQ(counts.sent, 3);
  EXPECT_EQ(rows.sent, (std::vector<std::pair<int, int>>{{0, 2}, {1, 0}, {2, 1}, {3, 0}, {-1, 2}}))
      << "each outcome after its row's final count";
  EXPECT_EQ(rows.outcomes, (std::vector<std::pair<int, SendResult>>{
                               {0, kSendOk}, {1, kSendNoLink}, {2, kSendFailed}, {3, kSendConnectFailed}}));
  EXPECT_EQ(tally.FirstFailedRow(), 1);
}

TEST(FillNumbers, PutsTheValuesInOrder) {
  const long long values[] = {3, -2, 12345678901LL};
  struct Case {
    const char* pattern;
    const char* expected;
  };
  const Case cases[] = {
      {"%d / %d / %d", "3 / -2 / 12345678901"},
      {"100%% %d", "100% 3"},
      {"%d %d %d %d", "3 -2 12345678901 "},  // more places than values
      {"%s %x %", "%s %x %"},                  // only %d is a place
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FillNumbers(Wide(c.pattern).c_str(), values, 3), Wide(c.expected)) << c.pattern;
  EXPECT_EQ(FillNumbers(nullptr, values, 3), WideString());
}

}  // namespace
