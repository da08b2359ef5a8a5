// Which bars a grid needs, whatever bars it shows now: each bar takes room from the other side.
#include <gtest/gtest.h>
#include "progress/scroll_fit.h"

namespace {

// Checks the choice of scroll bars in both directions, since a bar shown for one side can make the
// other side too small. FitScrollBars gets the area without any bars, so its answer cannot depend
// on what is shown now, and returns both choices with the client area left over.
// LastScrollPosition then says how far such an area can scroll.
TEST(ScrollFit, EachBarTakesRoomFromTheOther) {
  const int bar = 16;
  struct Case {
    const char* what;
    int width, height, contentWidth, contentHeight;
    bool hasRows;
    bool horizontal, vertical;
  };
  // With a bar of 16, a width of 690 leaves 674 for 685 of columns, so the second bar follows; 710
  // leaves 694 and it does not. Likewise a height of 260 leaves 244 for 250 of rows.
  const Case cases[] = {
      {"everything fits", 700, 300, 685, 250, true, false, false},
      {"exactly fits", 685, 250, 685, 250, true, false, false},
      {"rows only need the vertical bar", 710, 300, 685, 400, true, false, true},
      {"the vertical bar pushes the columns out", 690, 300, 685, 400, true, true, true},
      {"columns too wide", 600, 300, 685, 250, true, true, false},
      {"the horizontal bar pushes the last row out", 600, 260, 685, 250, true, true, true},
      {"no rows never scroll vertically", 600, 40, 685, 250, false, true, false},
      {"no rows, columns fit", 700, 40, 685, 250, false, false, false},
  };
  for (const Case& c : cases) {
    ScrollFit fit = FitScrollBars({c.width, c.height, c.contentWidth, c.contentHeight, c.hasRows, bar, bar});
    EXPECT_EQ(fit.horizontal, c.horizontal) << c.what;
    EXPECT_EQ(fit.vertical, c.vertical) << c.what;
    EXPECT_EQ(fit.clientWidth, c.width - (c.vertical ? bar : 0)) << c.what;
    EXPECT_EQ(fit.clientHeight, c.height - (c.horizontal ? bar : 0)) << c.what;
  }
}

TEST(ScrollFit, ASmallerAreaThanTheBarsLeavesNoClient) {
  ScrollFit fit = FitScrollBars({10, 8, 685, 250, true, 16, 16});
  EXPECT_TRUE(fit.horizontal && fit.vertical);
  // 10 - 16 and 8 - 16 would be negative; the client size stops at 0.
  EXPECT_EQ(fit.clientWidth, 0);
  EXPECT_EQ(fit.clientHeight, 0);
}

TEST(ScrollFit, TheLastPositionShowsTheContentsEnd) {
  EXPECT_EQ(LastScrollPosition(685, 600), 85);
  EXPECT_EQ(LastScrollPosition(600, 600), 0);
  EXPECT_EQ(LastScrollPosition(100, 600), 0) << "content that fits scrolls nowhere";
}

}  // namespace
