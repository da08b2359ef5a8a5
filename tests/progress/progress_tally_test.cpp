// What the workers report to the window (counts and outcomes, each taken once), the summary
// line's counts, and its text from the message patterns.
#include "progress/progress_tally.h"

#include <gtest/gtest.h>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Drives a tally from the workers' side with Sent and Ended and reads it from the window's side,
// as totals through Read and row by row through TakeSentChange and TakeOutcome. A take hands over
// a change once, while Read can be repeated and leaves the changes to be taken. TallyingSink
// stands in front: reports for rows the tally holds stop there, and others go on to the sink
// behind it. The summary text is then built from the counts by filling a pattern's places in
// order.
WideString Wide(const char* text) { return WideString(text, text + std::char_traits<char>::length(text)); }

// Two patterns, because the red count has a place of its own only when it is above zero. The order
// of the places matters, as values are filled in by position.
const WideString kPlain = Wide("%d of %d finished, %d failed; %d of %d sent");
const WideString kWithRed = Wide("%d of %d finished, %d failed, %d red; %d of %d sent");

TEST(ProgressTally, CountsWhatTheRowsReport) {
  ProgressTally tally(4, 10);
  ProgressCounts start = tally.Read();
  // The total is rows times registers, 4 x 10 = 40, from the start.
  EXPECT_EQ(SummaryText(start, kPlain.c_str(), kWithRed.c_str()),
            Wide("0 of 4 finished, 0 failed; 0 of 40 sent"));
  EXPECT_EQ(tally.FirstFailedRow(), -1);
  EXPECT_EQ(tally.LastFailedRow(), -1);

  tally.Sent(0, 10);
  tally.Ended(0, kSendOk);
  tally.Sent(1, 3);  // a row's latest count replaces its earlier one
  tally.Sent(1, 4);
  tally.Sent(7, 5);  // no such row
  tally.Sent(-1, 5);
  // Row 0 gives 10 and row 1 its latest 4, so 14; the reports for rows 7 and -1 add nothing.
  EXPECT_EQ(SummaryText(tally.Read(), kPlain.c_str(), kWithRed.c_str()),
            Wide("1 of 4 finished, 0 failed; 14 of 40 sent"));

  tally.Ended(3, kSendNoLink);
  EXPECT_EQ(SummaryText(tally.Read(), kPlain.c_str(), kWithRed.c_str()),
            Wide("2 of 4 finished, 1 failed; 14 of 40 sent"))
      << "a missing link library leaves no red row";
  EXPECT_EQ(tally.FirstFailedRow(), 3);
  tally.Ended(2, kSendFailed);
  tally.Ended(1, kSendConnectFailed);
  ProgressCounts end = tally.Read();
  EXPECT_EQ(end.red, 2);
  EXPECT_EQ(SummaryText(end, kPlain.c_str(), kWithRed.c_str()),
            Wide("4 of 4 finished, 3 failed, 2 red; 14 of 40 sent"));
  // First and last go by row number and not by time: row 3 failed first, yet row 1 is now the
  // first failed row.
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
      // Rows 5, 13 and so on up to 61 fail, 8 of the 64; the closing checks rest on this.
      tally.Ended(r, r % 8 == 5 ? kSendFailed : kSendOk);
    });
  // The window thread reads and takes the counts and outcomes while they report, as its tick does.
  std::vector<int> shown(rows, 0);
  std::vector<bool> ended(rows, false);
  auto take = [&](int r) {
    SendResult result;
    // The outcome must be taken before the count. A worker ends only after its last Sent, so a
    // count read after the outcome is final. The other way round, 499 could be read, then 500 and
    // the end reported, and the row would be finished showing 499.
    bool endedNow = tally.TakeOutcome(r, result);
    int sent;
    // Counts may be skipped between two takes, so only growth can be expected and not steps of
    // one.
    if (tally.TakeSentChange(r, sent)) {
      EXPECT_GT(sent, shown[r]) << "counts only grow";
      shown[r] = sent;
    }
    if (!endedNow) return;
    EXPECT_FALSE(ended[r]) << "row " << r << " ends once";
    ended[r] = true;
    EXPECT_EQ(result, r % 8 == 5 ? kSendFailed : kSendOk);
    EXPECT_EQ(shown[r], registers) << "row " << r << ": a count taken after the outcome is the last";
  };
  // How far the workers get during these passes is left to chance, so the checks inside hold at
  // any moment.
  for (int i = 0; i < 100; ++i) {
    ProgressCounts now = tally.Read();
    EXPECT_LE(now.sent, now.total);
    EXPECT_LE(now.finished, rows);
    for (int r = 0; r < rows; ++r) take(r);
  }
  for (std::thread& w : workers) w.join();
  for (int r = 0; r < rows; ++r) {
    // With the workers joined nothing changes any more, so one take must bring whatever the passes
    // above left over.
    take(r);
    EXPECT_TRUE(ended[r]) << "row " << r << ": the outcome is taken";
    EXPECT_EQ(shown[r], registers) << "the last count is taken";
    int sent;
    SendResult result;
    EXPECT_FALSE(tally.TakeSentChange(r, sent)) << "and only once";
    EXPECT_FALSE(tally.TakeOutcome(r, result)) << "and only once";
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
  // The unnamed third argument, the total, is not recorded.
  void ShowSent(int row, int sentCount, int) override { sent.emplace_back(row, sentCount); }
  void ShowOutcome(int row, SendResult result) override { outcomes.emplace_back(row, result); }
};

TEST(TallyingSink, CountsTheRowsItHoldsAndPassesTheOthersOn) {
  RecordingSink rows;
  ProgressTally tally(4, 2);
  TallyingSink sink(rows, tally);
  sink.ShowSent(0, 1, 2);
  sink.ShowSent(0, 2, 2);
  sink.ShowOutcome(0, kSendOk);
  sink.ShowOutcome(1, kSendNoLink);
  sink.ShowSent(2, 1, 2);
  sink.ShowOutcome(2, kSendFailed);
  sink.ShowOutcome(3, kSendConnectFailed);
  EXPECT_TRUE(rows.sent.empty()) << "the tally's rows are the window's to write";
  EXPECT_TRUE(rows.outcomes.empty());
  sink.ShowSent(-1, 2, 2);  // no row: straight on
  sink.ShowOutcome(4, kSendFailed);
  // The parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(rows.sent, (std::vector<std::pair<int, int>>{{-1, 2}}));
  EXPECT_EQ(rows.outcomes, (std::vector<std::pair<int, SendResult>>{{4, kSendFailed}}));

  ProgressCounts counts = tally.Read();
  EXPECT_EQ(counts.finished, 4);
  EXPECT_EQ(counts.failed, 3);
  EXPECT_EQ(counts.red, 2) << "sending and connection failures are red, a missing library is not";
  // Row 0 counts 2, its latest, and row 2 counts 1.
  EXPECT_EQ(counts.sent, 3);
  EXPECT_EQ(tally.FirstFailedRow(), 1);
  const SendResult expected[] = {kSendOk, kSendNoLink, kSendFailed, kSendConnectFailed};
  for (int r = 0; r < 4; ++r) {
    SendResult result;
    // The sink only stored the outcomes, so each is still there for the window to take.
    ASSERT_TRUE(tally.TakeOutcome(r, result)) << "row " << r;
    EXPECT_EQ(result, expected[r]) << "row " << r;
  }
}

TEST(TallyingSink, WithoutMemoryForTheTallyEveryReportGoesStraightOn) {
  RecordingSink rows;
  ProgressTally none(0, 2);  // as a tally that got no memory for its rows
  TallyingSink sink(rows, none);
  sink.ShowSent(0, 1, 2);
  sink.ShowOutcome(0, kSendOk);
  EXPECT_EQ(rows.sent, (std::vector<std::pair<int, int>>{{0, 1}}));
  EXPECT_EQ(rows.outcomes, (std::vector<std::pair<int, SendResult>>{{0, kSendOk}}));
}

TEST(FillNumbers, PutsTheValuesInOrder) {
  // The last value does not fit in 32 bits, so %d here has to print a long long, unlike in printf.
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
  // A null pattern gives an empty text.
  EXPECT_EQ(FillNumbers(nullptr, values, 3), WideString());
}

}  // namespace
