// The summary line's counts as workers report them, and its text from the message patterns.
#include "progress/progress_tally.h"

#include <gtest/gtest.h>
#include <thread>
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
  EXPECT_EQ(tally.FirstRedRow(), -1);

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
  tally.Ended(2, RowEnd::kFailed);
  tally.Ended(1, RowEnd::kFailed);
  ProgressCounts end = tally.Read();
  EXPECT_EQ(end.red, 2);
  EXPECT_EQ(SummaryText(end, kPlain.c_str(), kWithRed.c_str()),
            Wide("4 of 4 finished, 3 failed, 2 red; 14 of 40 sent"));
  EXPECT_EQ(tally.FirstRedRow(), 1);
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
  // The window thread reads while they report.
  for (int i = 0; i < 100; ++i) {
    ProgressCounts now = tally.Read();
    EXPECT_LE(now.sent, now.total);
    EXPECT_LE(now.finished, rows);
  }
  for (std::thread& w : workers) w.join();
  ProgressCounts end = tally.Read();
  EXPECT_EQ(end.sent, static_cast<long long>(rows) * registers);
  EXPECT_EQ(end.finished, rows);
  EXPECT_EQ(end.red, rows / 8);
  EXPECT_EQ(tally.FirstRedRow(), 5);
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
