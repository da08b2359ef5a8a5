// The grid driven by real messages: cell selection, column resizing, header presses, keys, the
// wheel and both scroll bars, and the notifications the parent receives for each.
#include <gtest/gtest.h>
#include <utility>
#include "tests/progress/grid_test_grid_win32.h"

namespace {

// Column first, then row, the same order as CellPoint takes them. A pair of -1 and -1 means that
// no cell has the focus.
std::pair<int, int> FocusOf(HWND grid) {
  return ReadGrid(grid, [](GridRecord& r) { return std::make_pair(r.focusColumn, r.focusRow); });
}

// The selected rows, which must be the focus row alone.
std::vector<int> SelectedRows(HWND grid) {
  return ReadGrid(grid, [](GridRecord& r) {
    std::vector<int> rows;
    // Looks at each row's own flag instead of trusting focusRow, so a selection left behind on
    // another row makes the list too long and fails the comparison.
    for (int i = 0; i < r.rowCount; ++i)
      if (r.rows[i].selected) rows.push_back(i);
    return rows;
  });
}

int Width(HWND grid, int column) {
  return ReadGrid(grid, [column](GridRecord& r) { return r.columns[column].width; });
}

// Take also empties the parent's list, so a call reports only what arrived since the one before.
// Tests call Take on its own to drop the notifications of their setup.
std::vector<int> Codes(TestParent& parent) {
  std::vector<int> codes;
  for (const ReceivedNotification& n : parent.Take()) codes.push_back(n.code);
  return codes;
}

typedef std::vector<int> CodeList;

// SendMessageW returns once the grid has handled the message, so the effects of both press and
// release can be checked right after. The release also gives up the capture that the press took.
void Click(HWND grid, LPARAM point) {
  SendMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, point);
  SendMessageW(grid, WM_LBUTTONUP, 0, point);
}

TEST(GridInput, ClickingACellSelectsItsRowAndNotifiesOnce) {
  TestGrid t(5);
  t.parent.Take();
  // Only the press is sent here, so that the notification and the capture can be checked before
  // the release ends them.
  SendMessageW(t.grid, WM_LBUTTONDOWN, MK_LBUTTON, t.CellPoint(2, 1));
  std::vector<ReceivedNotification> received = t.parent.Take();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].code, GN_SELECT);
  EXPECT_EQ(received[0].grid, t.grid);
  EXPECT_EQ(FocusOf(t.grid), std::make_pair(2, 1));
  EXPECT_EQ(SelectedRows(t.grid), std::vector<int>{1});
  EXPECT_EQ(GetCapture(), t.grid);
  EXPECT_EQ(GetFocus(), t.grid);

  SendMessageW(t.grid, WM_LBUTTONUP, 0, t.CellPoint(2, 1));
  EXPECT_EQ(Codes(t.parent), CodeList{}) << "a cell click sends nothing on release";
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST(GridInput, SharedEdgesBelongToTheEarlierCell) {
  TestGrid t(3);
  // With columns 100 wide, offset -1 is x = 99, the last pixel of column 0 and the first of column
  // 1, and column 0 takes it. Offset 98 is x = 198, shared by columns 1 and 2, and goes to column
  // 1. Down the rows, offset 0 is the shared line and goes to row 0, so row 1 is first hit at
  // offset 1.
  struct Case {
    int x, y;  // offsets from cell (1, 1)'s top left in client coordinates
    int column, row;
  };
  // Column 1 spans 99..198 and row 1 shares its top line with row 0.
  const Case cases[] = {
      {0, 5, 1, 1}, {-1, 5, 0, 1}, {98, 5, 1, 1}, {99, 5, 2, 1},
      {5, 0, 1, 0}, {5, 1, 1, 1},  {5, -1, 1, 0},
  };
  for (const Case& c : cases) {
    LPARAM point = ClientPoint(kColumnWidth + c.x, t.RowTop(1) + c.y);
    Click(t.grid, point);
    EXPECT_EQ(FocusOf(t.grid), std::make_pair(c.column, c.row)) << "offset " << c.x << "," << c.y;
  }
}

TEST(GridInput, ClicksOffEveryCellClearTheSelectionSilently) {
  TestGrid t(5);
  struct Case {
    const char* where;
    int x, y;
  };
  // The grid has rows 0 to 4, so RowTop(5) is the line where a sixth row would begin; 3 more
  // pixels clear the shared edge. The second point is at x = 720, past the 700 pixels of columns,
  // but level with row 1.
  const Case cases[] = {
      {"below the last row", 50, t.RowTop(5) + 3},
      {"right of the last column", 7 * kColumnWidth + 20, t.RowTop(1) + 5},
  };
  for (const Case& c : cases) {
    // Gives every case a focus and a selected row to lose; without it the second case would start
    // with nothing selected and prove nothing.
    Click(t.grid, t.CellPoint(0, 0));
    t.parent.Take();
    Click(t.grid, ClientPoint(c.x, c.y));
    EXPECT_EQ(Codes(t.parent), CodeList{}) << c.where;
    EXPECT_EQ(FocusOf(t.grid), std::make_pair(-1, -1)) << c.where;
    EXPECT_TRUE(SelectedRows(t.grid).empty()) << c.where;
    // The miss left the focus at -1, so the key has no cell to start from, and the parent hears
    // nothing.
    SendMessageW(t.grid, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(Codes(t.parent), CodeList{}) << "keys stop after " << c.where;
  }
}

TEST(GridInput, DraggingABorderResizesTheColumnAndNotifiesOnRelease) {
  TestGrid t(2);
  t.parent.Take();
  SendMessageW(t.grid, WM_MOUSEMOVE, 0, ClientPoint(100, 5));
  EXPECT_TRUE(ReadGrid(t.grid, [](GridRecord& r) { return r.sizingCursor; }));
  EXPECT_EQ(ReadGrid(t.grid, [](GridRecord& r) { return r.activeColumn; }), 0);
  // Windows sends WM_SETCURSOR for real pointer movement only, so after a sent WM_MOUSEMOVE the
  // test has to send it itself before the cursor shape can be checked.
  SendMessageW(t.grid, WM_SETCURSOR, reinterpret_cast<WPARAM>(t.grid), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_SIZEWE));

  SendMessageW(t.grid, WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(101, 5));
  EXPECT_EQ(Codes(t.parent), CodeList{}) << "a drag start selects nothing";
  EXPECT_EQ(GetCapture(), t.grid);
  SendMessageW(t.grid, WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(160, 5));
  // The width is the pointer's x less the column's left edge, 160 - 0, not the old width plus the
  // distance dragged, which from the press at 101 would give 159.
  EXPECT_EQ(Width(t.grid, 0), 160);
  // The captured pointer left of the window reads as a large unsigned x.
  SendMessageW(t.grid, WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(static_cast<WORD>(-20), 5));
  // As a WORD, -20 is 65516. Taken as a position it would make the column enormous, so the width
  // must stay as the last good move left it.
  EXPECT_EQ(Width(t.grid, 0), 160);
  // Another button held too is no drag move.
  SendMessageW(t.grid, WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, ClientPoint(130, 5));
  // The extra flag is the Shift key's. Had this move counted, the width would now be 130.
  EXPECT_EQ(Width(t.grid, 0), 160);
  EXPECT_EQ(Codes(t.parent), CodeList{});

  SendMessageW(t.grid, WM_LBUTTONUP, 0, ClientPoint(160, 5));
  EXPECT_EQ(Codes(t.parent), CodeList{GN_COLUMNSIZED});
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(ReadGrid(t.grid, [](GridRecord& r) { return r.sizing; }));
  RECT cell{};
  ASSERT_TRUE(GetHeaderCellRect(t.grid, 1, cell));
  EXPECT_EQ(cell.left, 160) << "the next column moved along";
  // Neither the press, the moves nor the release of a resize may give a cell the focus.
  EXPECT_EQ(FocusOf(t.grid), std::make_pair(-1, -1));
}

TEST(GridInput, DraggingLeftOfTheColumnsLeftEdgeLeavesTwoPixels) {
  TestGrid t(2);
  t.parent.Take();
  // x = 200 is the right border of column 1, so the drag sizes that column and leaves column 0 at
  // 100.
  SendMessageW(t.grid, WM_MOUSEMOVE, 0, ClientPoint(200, 5));
  SendMessageW(t.grid, WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(200, 5));
  // Column 1 starts at 100: the width is the distance to it, or 2 when the pointer is left of it.
  struct Case {
    int x, width;
  };
  // The 2 is no minimum width: a pointer at 100 gives 0 and one at 101 gives 1, while 99, one
  // pixel further left, gives 2. The moves run in sequence within one drag, so 130 also shows that
  // a column can grow again after it has collapsed.
  const Case cases[] = {{60, 2}, {99, 2}, {100, 0}, {101, 1}, {130, 30}, {0, 2}};
  for (const Case& c : cases) {
    SendMessageW(t.grid, WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(c.x, 5));
    EXPECT_EQ(Width(t.grid, 1), c.width) << "pointer at " << c.x;
  }
  SendMessageW(t.grid, WM_LBUTTONUP, 0, ClientPoint(0, 5));
  EXPECT_EQ(Codes(t.parent), CodeList{GN_COLUMNSIZED});
  EXPECT_EQ(Width(t.grid, 1), 2);
}

TEST(GridInput, BordersAreWithinTwoPixelsAndTheLowerColumnWins) {
  TestGrid t(1);
  ASSERT_EQ(SetColumn(1, L"narrow", 3), 1);  // borders at 100 and 103
  struct Case {
    int x, y;
    bool hit;
    int column;
  };
  // x = 102 is 2 pixels from the border at 100 and 1 from the one at 103, yet column 0 wins; 105
  // is in reach of 103 alone, and 106 of neither. Downwards, y = t.header still hits and the next
  // line does not.
  const Case cases[] = {
      {98, 5, true, 0},  {97, 5, false, -1}, {102, 5, true, 0}, {101, 5, true, 0},
      {105, 5, true, 1}, {106, 5, false, -1}, {100, 0, true, 0}, {100, t.header, true, 0},
      {100, t.header + 1, false, -1},
  };
  for (const Case& c : cases) {
    SendMessageW(t.grid, WM_MOUSEMOVE, 0, ClientPoint(300, 100));  // off every border
    // A miss leaves activeColumn as it was, so the column of an earlier hit would linger.
    // Resetting it to -1 lets the expected -1 show that this move found no border.
    ReadGrid(t.grid, [](GridRecord& r) { return r.activeColumn = -1; });
    SendMessageW(t.grid, WM_MOUSEMOVE, 0, ClientPoint(c.x, c.y));
    EXPECT_EQ(ReadGrid(t.grid, [](GridRecord& r) { return r.sizingCursor; }), c.hit)
        << "at " << c.x << "," << c.y;
    EXPECT_EQ(ReadGrid(t.grid, [](GridRecord& r) { return r.activeColumn; }), c.column)
        << "at " << c.x << "," << c.y;
  }
}

TEST(GridInput, AHeaderPressNotifiesWhenReleasedAnywhere) {
  TestGrid t(2);
  t.parent.Take();
  // x = 350 is in the middle of column 3, well away from the borders at 300 and 400, so this press
  // is a header press and not the start of a drag.
  SendMessageW(t.grid, WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(350, 5));
  EXPECT_TRUE(ReadGrid(t.grid, [](GridRecord& r) { return r.columns[3].pressed && r.headerPressed; }));
  EXPECT_EQ(Codes(t.parent), CodeList{});
  // The release is far from the pressed cell, below the header and in another column, and still
  // counts as a click: what was pressed decides, not where the button came up.
  SendMessageW(t.grid, WM_LBUTTONUP, 0, ClientPoint(10, 200));
  EXPECT_EQ(Codes(t.parent), CodeList{GN_HEADERCLICK});
  EXPECT_FALSE(ReadGrid(t.grid, [](GridRecord& r) { return r.columns[3].pressed || r.headerPressed; }));

  // Released over the frame or outside the client area.
  SendMessageW(t.grid, WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(450, 5));
  SendMessageW(t.grid, WM_NCLBUTTONUP, HTBORDER, MAKELPARAM(0, 0));
  EXPECT_EQ(Codes(t.parent), CodeList{GN_HEADERCLICK});
  EXPECT_FALSE(ReadGrid(t.grid, [](GridRecord& r) { return r.columns[4].pressed; }));
  EXPECT_EQ(GetCapture(), t.grid) << "the non-client release keeps the capture";
  // No client-area release follows to end the capture, so the test gives it up by hand.
  ReleaseCapture();
}

TEST(GridInput, ArrowKeysMoveTheFocusWithinTheGrid) {
  TestGrid t(3);
  t.parent.Take();
  SendMessageW(t.grid, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(Codes(t.parent), CodeList{}) << "no row has the focus yet";
  EXPECT_EQ(FocusOf(t.grid), std::make_pair(-1, -1));

  Click(t.grid, t.CellPoint(0, 0));
  t.parent.Take();
  struct Step {
    WPARAM key;
    int column, row;
  };
  // The keys stop at row 0, column 0, row 2 and column 6, without wrapping round. GN_SELECT is
  // expected at every step, even where the focus cannot move and for keys that move nothing, such
  // as VK_SPACE and 'A', so a parent cannot take the notification as proof of a change.
  const Step steps[] = {
      {VK_UP, 0, 0},    {VK_LEFT, 0, 0},  {VK_DOWN, 0, 1},  {VK_DOWN, 0, 2},  {VK_DOWN, 0, 2},
      {VK_RIGHT, 1, 2}, {VK_RIGHT, 2, 2}, {VK_RIGHT, 3, 2}, {VK_RIGHT, 4, 2}, {VK_RIGHT, 5, 2},
      {VK_RIGHT, 6, 2}, {VK_RIGHT, 6, 2}, {VK_UP, 6, 1},    {VK_SPACE, 6, 1}, {'A', 6, 1},
  };
  int n = 0;
  for (const Step& s : steps) {
    SendMessageW(t.grid, WM_KEYDOWN, s.key, 0);
    EXPECT_EQ(FocusOf(t.grid), std::make_pair(s.column, s.row)) << "step " << n << ", key " << s.key;
    EXPECT_EQ(SelectedRows(t.grid), std::vector<int>{s.row}) << "step " << n;
    EXPECT_EQ(Codes(t.parent), CodeList{GN_SELECT}) << "step " << n << ", key " << s.key;
    ++n;
  }
}

TEST(GridInput, KeysScrollTheFocusRowIntoView) {
  TestGrid t(40, 760, 200);
  ASSERT_TRUE(GetWindowLongW(t.grid, GWL_STYLE) & WS_VSCROLL);
  // The expected positions depend on the client area as it is now, with the rows in place and the
  // scroll bar showing.
  GetClientRect(t.grid, &t.client);
  Click(t.grid, t.CellPoint(0, 0));
  for (int r = 1; r <= 20; ++r) SendMessageW(t.grid, WM_KEYDOWN, VK_DOWN, 0);
  ASSERT_EQ(FocusOf(t.grid).second, 20);
  // The bottom of row 20 in content coordinates. The 1 comes off because row 0 shares the header's
  // bottom line: with a header of 17, rows of 16 and a pitch of 15 it would be 300 + 17 - 1 + 16 =
  // 332.
  const int rowEnd = t.pitch * 20 + t.header - 1 + t.rowHeight;
  EXPECT_EQ(GetScrollPos(t.grid, SB_VERT), rowEnd - t.client.bottom) << "its bottom meets the client's";
  Capture shot = t.Screen();
  POINT p = t.FillPoint(0, 20);
  EXPECT_EQ(shot.At(p.x, p.y), kPaleBlue) << "and it shows";

  // Back up until the row reaches the header line, and on to the top.
  ASSERT_LT(t.pitch * 2, rowEnd - t.client.bottom);
  // The assertion above makes sure that row 2 lies above the view at first, so moving up to it has
  // to scroll. Rows that already show leave the position alone.
  for (int r = 19; r >= 2; --r) SendMessageW(t.grid, WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(GetScrollPos(t.grid, SB_VERT), t.pitch * 2) << "its top meets the header line";
  for (int r = 1; r >= 0; --r) SendMessageW(t.grid, WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(GetScrollPos(t.grid, SB_VERT), 0);
}

TEST(GridInput, KeysScrollTheFocusColumnIntoView) {
  TestGrid t(2, 400, 200);  // 700 pixels of columns in a 396-pixel client area
  GetClientRect(t.grid, &t.client);
  Click(t.grid, t.CellPoint(0, 0));
  for (int c = 1; c <= 6; ++c) SendMessageW(t.grid, WM_KEYDOWN, VK_RIGHT, 0);
  // Column 6 ends at 700, and its right edge meets the client's: with 396 pixels of client area
  // the position is 304.
  EXPECT_EQ(GetScrollPos(t.grid, SB_HORZ), 7 * kColumnWidth - t.client.right);
  // Column 2 starts at 200, left of a view that begins at 304, so the way back has to scroll as
  // well.
  for (int c = 5; c >= 2; --c) SendMessageW(t.grid, WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(GetScrollPos(t.grid, SB_HORZ), 2 * kColumnWidth) << "the column's left edge";
}

TEST(GridInput, PageKeysAndTheWheelScrollByPages) {
  TestGrid t(60, 760, 200);
  GetClientRect(t.grid, &t.client);
  // The division drops the part row before two rows are taken off: a client height of 200 and a
  // pitch of 15 give 13 whole rows, so a page is 11 rows or 165 pixels.
  const int page = t.pitch * (t.client.bottom / t.pitch - 2);
  ASSERT_GT(page, 0);
  Click(t.grid, t.CellPoint(0, 0));
  t.parent.Take();
  SendMessageW(t.grid, WM_KEYDOWN, VK_NEXT, 0);
  EXPECT_EQ(GetScrollPos(t.grid, SB_VERT), page);
  EXPECT_EQ(Codes(t.parent), CodeList{GN_SELECT});
  EXPECT_EQ(FocusOf(t.grid), std::make_pair(0, 0)) << "paging moves no focus";
  SendMessageW(t.grid, WM_KEYDOWN, VK_PRIOR, 0);
  EXPECT_EQ(GetScrollPos(t.grid, SB_VERT), 0);

  struct Wheel {
    int delta;
    int expected;
  };
  // Each position builds on the one before. Only the sign of the delta counts: -1 moves a full
  // page like -120, and 360 moves one page, not three. A delta of 0 goes down, like a negative
  // one.
  const Wheel wheels[] = {{-120, page}, {-1, 2 * page}, {0, 3 * page}, {120, 2 * page}, {360, page}};
  for (const Wheel& w : wheels) {
    // The delta travels in the high word; the cast keeps the bits of a negative value, which the
    // grid has to read back as signed.
    SendMessageW(t.grid, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(w.delta)), 0);
    EXPECT_EQ(GetScrollPos(t.grid, SB_VERT), w.expected) << "delta " << w.delta;
  }
}

TEST(GridInput, HomeAndEndGoToTheFirstAndLastRow) {
  TestGrid t(40, 760, 200);
  GetClientRect(t.grid, &t.client);
  // The content's height less the client's, the same position that brings the bottom of row 39 to
  // the client's bottom edge.
  const int last = t.pitch * 40 + t.header - t.client.bottom;
  ASSERT_GT(last, 0);
  t.parent.Take();

  // Watched, not clicked: the view moves, no row is selected and the parent hears nothing.
  SendMessageW(t.grid, WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(GetScrollPos(t.grid, SB_VERT), last);
  EXPECT_EQ(FocusOf(t.grid), std::make_pair(-1, -1));
  EXPECT_EQ(Codes(t.parent), CodeList{});
  Capture end = t.Screen();
  EXPECT_EQ(t.RowTop(39) + t.rowHeight, t.client.bottom) << "the last row's bottom meets the client's";
  EXPECT_LT(end.Darkest(t.Inside(0, 39)), 60) << "and its text shows";
  SendMessageW(t.grid, WM_KEYDOWN, VK_HOME, 0);
  EXPECT_EQ(GetScrollPos(t.grid, SB_VERT), 0);
  EXPECT_EQ(Codes(t.parent), CodeList{});

  // With a focus cell, the focus goes along in its column.
  Click(t.grid, t.CellPoint(3, 2));
  t.parent.Take();
  struct Step {
    WPARAM key;
    int row, position;
  };
  // The second VK_END finds focus and view already at the end, and still sends GN_SELECT. The
  // column stays 3 throughout.
  const Step steps[] = {{VK_END, 39, last}, {VK_END, 39, last}, {VK_HOME, 0, 0}, {VK_END, 39, last}};
  for (const Step& s : steps) {
    SendMessageW(t.grid, WM_KEYDOWN, s.key, 0);
    EXPECT_EQ(FocusOf(t.grid), std::make_pair(3, s.row)) << "key " << s.key;
    EXPECT_EQ(SelectedRows(t.grid), std::vector<int>{s.row});
    EXPECT_EQ(GetScrollPos(t.grid, SB_VERT), s.position) << "key " << s.key;
    EXPECT_EQ(Codes(t.parent), CodeList{GN_SELECT});
  }
  POINT p = t.FillPoint(3, 39);
  EXPECT_EQ(t.Screen().At(p.x, p.y), kPaleBlue) << "the focus row shows";
}

TEST(GridInput, HomeAndEndWithoutRowsDoNothing) {
  TestGrid t(0, 760, 100);
  t.parent.Take();
  SendMessageW(t.grid, WM_KEYDOWN, VK_END, 0);
  SendMessageW(t.grid, WM_KEYDOWN, VK_HOME, 0);
  EXPECT_EQ(GetScrollPos(t.grid, SB_VERT), 0);
  EXPECT_EQ(Codes(t.parent), CodeList{});
}

TEST(GridInput, AClientAreaUnderThreePitchesPagesBackwards) {
  TestGrid t(30, 760, 24);
  GetClientRect(t.grid, &t.client);
  ASSERT_LT(t.client.bottom / t.pitch, 3) << "client " << t.client.bottom << ", pitch " << t.pitch;
  // With a client height of 20 and a pitch of 15, one whole row fits, and 1 - 2 makes the page
  // -15: page down then moves the view up by a row.
  const int page = t.pitch * (t.client.bottom / t.pitch - 2);
  EXPECT_LE(page, 0);
  // Starts four rows down so that a backward page, two rows at most, has room and is not cut off
  // at 0.
  SetScrollPos(t.grid, SB_VERT, 4 * t.pitch, TRUE);
  SendMessageW(t.grid, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
  EXPECT_EQ(GetScrollPos(t.grid, SB_VERT), 4 * t.pitch + page);
}

TEST(GridInput, ScrollRequestsMoveByWholeRowsOrTenPixels) {
  TestGrid t(60, 400, 200);  // both bars: 700 pixels of columns, 60 rows
  const int p = t.pitch;
  struct Case {
    int bar;
    int start;
    WORD request;
    int expected;
  };
  // Vertical lines move by one pitch, while horizontal lines and pages both move by 10 pixels and
  // stop at 0, as from 5. Vertical tracking rounds down to a whole row, 2 * p + 5 to 2 * p;
  // horizontal tracking keeps 37. The remaining requests leave the position where it was.
  const Case cases[] = {
      {SB_VERT, 3 * p, SB_LINEUP, 2 * p},       {SB_VERT, 3 * p, SB_LINEDOWN, 4 * p},
      {SB_VERT, 0, SB_LINEUP, 0},               {SB_VERT, 3 * p, SB_TOP, 3 * p},
      {SB_VERT, 3 * p, SB_BOTTOM, 3 * p},       {SB_VERT, 3 * p, SB_ENDSCROLL, 3 * p},
      {SB_VERT, 3 * p, SB_THUMBPOSITION, 3 * p}, {SB_VERT, 2 * p + 5, SB_THUMBTRACK, 2 * p},
      {SB_HORZ, 30, SB_LINELEFT, 20},           {SB_HORZ, 30, SB_PAGELEFT, 20},
      {SB_HORZ, 30, SB_LINERIGHT, 40},          {SB_HORZ, 30, SB_PAGERIGHT, 40},
      {SB_HORZ, 5, SB_LINELEFT, 0},             {SB_HORZ, 30, SB_LEFT, 30},
      {SB_HORZ, 30, SB_RIGHT, 30},              {SB_HORZ, 30, SB_ENDSCROLL, 30},
      {SB_HORZ, 37, SB_THUMBTRACK, 37},
  };
  for (const Case& c : cases) {
    SetScrollPos(t.grid, c.bar, c.start, TRUE);
    // The high word, where a thumb request normally carries its position, is 0 here, so the
    // tracking results of 2 * p and 37 must come from the bar itself.
    SendMessageW(t.grid, c.bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(c.request, 0), 0);
    EXPECT_EQ(GetScrollPos(t.grid, c.bar), c.expected)
        << (c.bar == SB_VERT ? "vertical" : "horizontal") << " request " << c.request << " from "
        << c.start;
  }
}

TEST(GridInput, WithoutRowsVerticalScrollingChangesNothing) {
  TestGrid t(0, 760, 40);
  SetScrollRange(t.grid, SB_VERT, 0, 500, FALSE);  // room to move, were it to
  // Only downward requests are tried, since from position 0 an upward one could not move the bar
  // in any case.
  const WORD requests[] = {SB_LINEDOWN, SB_PAGEDOWN};
  for (WORD request : requests) {
    SendMessageW(t.grid, WM_VSCROLL, MAKEWPARAM(request, 0), 0);
    EXPECT_EQ(GetScrollPos(t.grid, SB_VERT), 0) << "request " << request;
  }
  SendMessageW(t.grid, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  EXPECT_EQ(GetScrollPos(t.grid, SB_VERT), 0);
}

}  // namespace
