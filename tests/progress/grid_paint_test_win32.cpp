// What the grid draws, read back from the screen: row colours, borders, the header, the selection
// colours, the focus rectangle, and the scroll offsets.
#include <gtest/gtest.h>
#include "tests/progress/grid_test_grid_win32.h"

namespace {

// Sends the press and the release straight to the grid's window procedure, so both have been
// handled when this returns and a capture can follow without pumping.
void Click(HWND grid, LPARAM point) {
  SendMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, point);
  SendMessageW(grid, WM_LBUTTONUP, 0, point);
}

// Compared as text so that a failed check prints readable digits. COLORREF keeps red in the low
// byte, so kRed prints as 0000FF. A position outside a capture gives CLR_INVALID, which prints as
// FFFFFFFF and matches no colour.
std::string Hex(COLORREF c) {
  char text[16];
  snprintf(text, sizeof text, "%06lX", static_cast<unsigned long>(c));
  return text;
}

TEST(GridPaint, RowsShowTheirColoursBetweenGreyBorders) {
  TestGrid t(3);
  SetRowColor(0, kGreen);
  SetRowColor(1, kRed);
  Capture shot = t.Screen();
  // Row 2 is given no colour and must show white.
  const COLORREF fills[] = {kGreen, kRed, kWhite};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 7; ++c) {
      POINT p = t.FillPoint(c, r);
      EXPECT_EQ(Hex(shot.At(p.x, p.y)), Hex(fills[r])) << "row " << r << " column " << c;
      // The border shared with the next column.
      EXPECT_EQ(Hex(shot.At((c + 1) * kColumnWidth - 1, p.y)), Hex(kBorder))
          << "row " << r << " column " << c;
    }
  // The line between rows 0 and 1 is shared.
  POINT p = t.FillPoint(3, 1);
  // Rows are `pitch` apart, one pixel less than their height, so row 0's bottom line and row 1's
  // top line are the same pixels. Green must resume directly above it.
  EXPECT_EQ(Hex(shot.At(p.x, t.RowTop(1))), Hex(kBorder));
  EXPECT_EQ(Hex(shot.At(p.x, t.RowTop(1) - 1)), Hex(kGreen));
  // Text is black on every row colour.
  for (int r = 0; r < 3; ++r) EXPECT_LT(shot.Darkest(t.Inside(0, r)), 60) << "row " << r;
  // Below the rows and right of the columns: the background.
  EXPECT_EQ(Hex(shot.At(50, t.RowTop(3) + 5)), Hex(kWhite));
  // The columns end at 7 * 100 = 700, so x = 710 is past them but still inside the 760-pixel grid.
  EXPECT_EQ(Hex(shot.At(7 * kColumnWidth + 10, t.RowTop(1) + 5)), Hex(kWhite));
}

TEST(GridPaint, HeaderCellsAreButtonsAndAPressedOneIsFlat) {
  TestGrid t(1);
  Capture up = t.Screen();
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  for (int c = 0; c < 7; ++c) {
    EXPECT_EQ(Hex(up.At(c * kColumnWidth + 3, t.header / 2)), Hex(face)) << "column " << c;
    // The edges of the cell are left out, because a dark edge line would satisfy the check even if
    // no title were drawn.
    EXPECT_LT(up.Darkest({c * kColumnWidth + 5, 1, (c + 1) * kColumnWidth - 5, t.header - 1}), 60)
        << "title of column " << c;
  }
  // For column 2 this is x = 299 on the header's last pixel line. The raised and the flat look
  // must differ there.
  const POINT edge = {2 * kColumnWidth + kColumnWidth - 1, t.header - 1};  // bottom-right corner
  SendMessageW(t.grid, WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(2 * kColumnWidth + 50, 5));
  Capture pressed = t.Screen();
  EXPECT_NE(Hex(pressed.At(edge.x, edge.y)), Hex(up.At(edge.x, edge.y))) << "drawn flat";
  EXPECT_EQ(Hex(pressed.At(edge.x + kColumnWidth, edge.y)), Hex(up.At(edge.x + kColumnWidth, edge.y)))
      << "its neighbour is not";
  // The button goes up away from the pressed cell (x = 600 belongs to column 6), and column 2 must
  // still get its raised look back.
  SendMessageW(t.grid, WM_LBUTTONUP, 0, ClientPoint(600, 100));
  Capture released = t.Screen();
  EXPECT_EQ(Hex(released.At(edge.x, edge.y)), Hex(up.At(edge.x, edge.y)));
}

TEST(GridPaint, TheSelectedRowIsPaleBlueWithGreyTextUntilTheSelectionMoves) {
  TestGrid t(3);
  SetRowColor(0, kGreen);
  SetRowColor(1, kRed);
  Click(t.grid, t.CellPoint(3, 1));
  Capture selected = t.Screen();
  for (int c = 0; c < 7; ++c) {
    POINT p = t.FillPoint(c, 1);
    EXPECT_EQ(Hex(selected.At(p.x, p.y)), Hex(kPaleBlue)) << "column " << c;
  }
  // Two limits are needed. Black text would go below 60, while the pale blue fill alone gives 220,
  // its lowest channel, so a value from 110 to 199 means that text is there and is not black.
  int darkest = selected.Darkest(t.Inside(0, 1));
  EXPECT_GE(darkest, 110) << "grey text, not black";
  EXPECT_LT(darkest, 200) << "but there is text";
  POINT other = t.FillPoint(0, 0);
  EXPECT_EQ(Hex(selected.At(other.x, other.y)), Hex(kGreen));

  Click(t.grid, t.CellPoint(0, 0));
  Capture moved = t.Screen();
  POINT p = t.FillPoint(0, 1);
  EXPECT_EQ(Hex(moved.At(p.x, p.y)), Hex(kRed)) << "its own colour again";
  EXPECT_LT(moved.Darkest(t.Inside(0, 1)), 60) << "black text again";
  EXPECT_EQ(Hex(moved.At(other.x, other.y)), Hex(kPaleBlue));
}

// The cells whose inside edge shows a focus rectangle.
std::vector<std::pair<int, int>> FocusCells(const TestGrid& t, int rows, const COLORREF* fills) {
  // `fills` must hold the colour each row shows at this moment, pale blue for the selected one,
  // since a wrong colour reports all seven cells of that row. One differing pixel on the cell's
  // left edge is enough, so a dotted rectangle is found too.
  Capture shot = t.Screen();
  std::vector<std::pair<int, int>> found;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < 7; ++c)
      if (shot.AnyOtherThan(t.FocusEdge(c, r), fills[r])) found.push_back({c, r});
  return found;
}

TEST(GridPaint, TheFocusRectangleIsInTheFocusCellOnly) {
  TestGrid t(3);
  const COLORREF none[] = {kWhite, kWhite, kWhite};
  EXPECT_TRUE(FocusCells(t, 3, none).empty());

  Click(t.grid, t.CellPoint(4, 2));
  const COLORREF row2[] = {kWhite, kWhite, kPaleBlue};
  std::vector<std::pair<int, int>> cells = FocusCells(t, 3, row2);
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0], std::make_pair(4, 2));

  // The focus moves one column within the same row, so row 2 stays selected and the same fills
  // apply.
  SendMessageW(t.grid, WM_KEYDOWN, VK_LEFT, 0);
  cells = FocusCells(t, 3, row2);
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0], std::make_pair(3, 2));

  // The selection has to go along with the focus: a row still pale blue would differ from the
  // white in `none`.
  Click(t.grid, ClientPoint(50, t.RowTop(3) + 20));  // below the rows
  EXPECT_TRUE(FocusCells(t, 3, none).empty());
}

TEST(GridPaint, HorizontalScrollingShiftsEverything) {
  TestGrid t(4);
  SetRowColor(1, kGreen);
  // Six columns of 100 and one of 300 make 900 pixels, against a grid width of 760.
  ASSERT_EQ(SetColumn(6, L"Status", 300), 1);  // wider than the client area now
  t.Refresh();
  // Selects a row and places the focus, so that their drawing is part of the shifted comparison.
  Click(t.grid, t.CellPoint(1, 2));
  ASSERT_TRUE(GetWindowLongW(t.grid, GWL_STYLE) & WS_HSCROLL);
  Capture before = t.Screen();
  // SetScrollPos moves only the bar's thumb; the cells follow with the Refresh. The position is
  // read again afterwards because Refresh also updates the scroll bars.
  SetScrollPos(t.grid, SB_HORZ, 15, TRUE);
  t.Refresh();
  ASSERT_EQ(GetScrollPos(t.grid, SB_HORZ), 15);
  Capture after = t.Screen();
  ASSERT_EQ(after.width(), before.width());
  int differing = 0;
  // What stood at x + 15 must now stand at x, so pixel 100 shows the former pixel 115. The last 15
  // pixel columns have no counterpart and are skipped. Every mismatch is counted, but only the
  // first five are printed.
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x + 15 < after.width(); ++x)
      if (after.At(x, y) != before.At(x + 15, y) && differing++ < 5)
        ADD_FAILURE() << "pixel " << x << "," << y << ": " << Hex(after.At(x, y)) << " was "
                      << Hex(before.At(x + 15, y)) << " at " << x + 15;
  EXPECT_EQ(differing, 0);
}

TEST(GridPaint, WithoutRowsOnlyTheHeaderShows) {
  // Without rows `rowHeight` is 0 and `pitch` is -1, so only the header's geometry can be used
  // here.
  TestGrid t(0);
  Capture shot = t.Screen();
  EXPECT_EQ(Hex(shot.At(3, t.header / 2)), Hex(GetSysColor(COLOR_BTNFACE)));
  RECT below = {0, t.header, shot.width(), shot.height()};
  EXPECT_FALSE(shot.AnyOtherThan(below, kWhite));
}

TEST(GridPaint, AHalfHiddenTopRowShowsBelowTheHeader) {
  TestGrid t(40, 760, 200);
  SetRowColor(0, kGreen);
  SetRowColor(1, kRed);
  ASSERT_TRUE(GetWindowLongW(t.grid, GWL_STYLE) & WS_VSCROLL);
  // Row 0 now starts half a pitch higher, with its upper part under the header. RowTop and
  // FillPoint read the scroll position themselves, so row 1 is still found below.
  SetScrollPos(t.grid, SB_VERT, t.pitch / 2, TRUE);
  t.Refresh();
  Capture shot = t.Screen();
  EXPECT_EQ(Hex(shot.At(50, t.header)), Hex(kGreen)) << "row 0's lower part";
  EXPECT_EQ(Hex(shot.At(3, t.header / 2)), Hex(GetSysColor(COLOR_BTNFACE))) << "header over it";
  POINT p = t.FillPoint(0, 1);
  EXPECT_EQ(Hex(shot.At(p.x, p.y)), Hex(kRed));
}

TEST(GridPaint, PrintingDrawsWhatTheScreenShows) {
  TestGrid t(3);
  SetRowColor(2, kRed);
  Click(t.grid, t.CellPoint(1, 0));
  Capture screen = t.Screen();
  // The background is a colour the grid is not expected to draw, so a pixel left unpainted by
  // printing shows up as a difference.
  Capture printed = Capture::FromPrint(t.grid, RGB(1, 2, 3));
  int differing = 0;
  for (int y = 0; y < screen.height(); ++y)
    for (int x = 0; x < screen.width(); ++x) differing += screen.At(x, y) != printed.At(x, y);
  EXPECT_EQ(differing, 0);
}

}  // namespace
