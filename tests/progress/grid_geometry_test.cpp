// The grid's geometry and hit tests in plain numbers: a layout of three columns (100, 50, 80
// pixels), a header 17 high and rows 16 high (pitch 15), as the fonts would measure them.
#include <gtest/gtest.h>
#include <vector>
#include "progress/grid_geometry.h"
#include "progress/grid_hit_test.h"

namespace {

GridLayout Layout(int rows) {
  GridLayout layout;
  layout.widths = {100, 50, 80};
  layout.rowCount = rows;
  layout.headerHeight = 17;
  layout.rowHeight = 16;
  return layout;
}

bool Same(const GridRect& a, const GridRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(GridGeometry, CellsAndContentFollowTheWidthsAndHeights) {
  GridLayout layout = Layout(10);
  EXPECT_EQ(layout.Pitch(), 15);
  EXPECT_EQ(layout.ContentWidth(), 230);
  EXPECT_EQ(layout.ContentHeight(), 15 * 10 + 17);
  struct Case {
    int column;
    int left;
    GridRect header;
  };
  const Case cases[] = {
      {0, 0, {0, 0, 100, 17}}, {1, 100, {100, 0, 150, 17}}, {2, 150, {150, 0, 230, 17}}};
  for (const Case& c : cases) {
    EXPECT_EQ(layout.ColumnLeft(c.column), c.left) << "column " << c.column;
    EXPECT_TRUE(Same(layout.HeaderCell(c.column), c.header)) << "column " << c.column;
  }
  EXPECT_EQ(layout.ColumnLeft(9), 230) << "beyond the last column: every width";
  // Row 0 shares the header's bottom line; scrolled, it moves left.
  EXPECT_TRUE(Same(layout.FirstRowCell(0), {0, 16, 100, 32}));
  EXPECT_TRUE(Same(layout.FirstRowCell(15), {-15, 16, 85, 32}));
  EXPECT_FALSE(Layout(0).HasRows());
  EXPECT_EQ(Layout(0).ContentHeight(), 17) << "without rows only the header";
}

TEST(GridGeometry, APositionShowsTheRowOrColumnWhole) {
  GridLayout layout = Layout(40);
  // Row r spans content pitch * r + 16 to pitch * r + 32 below the header's top.
  struct RowCase {
    int row, vpos, clientHeight, expected;
  };
  const RowCase rows[] = {
      {0, 0, 100, 0},         // showing already
      {4, 0, 100, 0},         // rows 0 to 4 end by 92
      {6, 0, 100, 6 * 15 + 32 - 100},  // its bottom meets the client's
      {3, 60, 100, 45},       // above the top: its top meets the header line
      {3, 45, 100, 45},
      {39, 0, 200, 39 * 15 + 32 - 200},
  };
  for (const RowCase& c : rows)
    EXPECT_EQ(layout.PositionShowingRow(c.row, c.vpos, c.clientHeight), c.expected)
        << "row " << c.row << " from " << c.vpos;
  struct ColumnCase {
    int column, hpos, clientLeft, clientRight, expected;
  };
  const ColumnCase columns[] = {
      {0, 0, 0, 120, 0},    {1, 0, 0, 120, 30},  // its right edge, 150, meets the client's
      {2, 0, 0, 120, 110},  {0, 40, 0, 120, 0},  // left of the view: its left edge
      {1, 40, 0, 120, 40},  {1, 120, 0, 120, 100},
  };
  for (const ColumnCase& c : columns)
    EXPECT_EQ(layout.PositionShowingColumn(c.column, c.hpos, c.clientLeft, c.clientRight), c.expected)
        << "column " << c.column << " from " << c.hpos;
}

TEST(GridGeometry, ARepaintLaysOutTheVisibleRowsOnly) {
  struct Case {
    int rows, vpos, clientHeight, first, end;
  };
  const Case cases[] = {
      {40, 0, 100, 0, 6},     // 100 / 15
      {40, 30, 100, 2, 8},    // a whole number of rows down
      {40, 37, 100, 1, 9},    // part of row 1 still shows under the header
      {40, 7, 100, 0, 7},     // the first row is never before row 0
      {5, 0, 300, 0, 5},      // no more than there are
      {0, 0, 300, 0, 0},      // no rows, nothing to lay out
  };
  for (const Case& c : cases) {
    int first = -1, end = -1;
    Layout(c.rows).VisibleRows(c.vpos, c.clientHeight, first, end);
    EXPECT_EQ(first, c.first) << c.rows << " rows at " << c.vpos;
    EXPECT_EQ(end, c.end) << c.rows << " rows at " << c.vpos;
  }
}

TEST(GridGeometry, PagesAreTwoRowsShortOfTheClientArea) {
  GridLayout layout = Layout(40);
  struct Case {
    int clientHeight, page;
  };
  // Under three pitches of client area the page is zero or backwards, applied as computed.
  const Case cases[] = {{200, 15 * 11}, {45, 15}, {44, 0}, {29, -15}, {14, -30}};
  for (const Case& c : cases) EXPECT_EQ(layout.VerticalPage(c.clientHeight), c.page) << c.clientHeight;
  EXPECT_EQ(layout.WholeRowsPosition(37), 30);
  EXPECT_EQ(layout.WholeRowsPosition(45), 45);
}

TEST(GridGeometry, CellsReachingIntoTheClientAreaAreDrawn) {
  const int headerLine = 16, bottom = 100;
  struct Case {
    int top, bottom;
    bool drawn;
  };
  const Case cases[] = {
      {16, 32, true},   {84, 100, true},  // wholly inside, touching either edge
      {90, 106, true},  {10, 26, true},   // across the bottom, across the header line
      {0, 16, false},   {-20, -4, false},  // wholly above the header line
      {100, 116, false}, {120, 136, false},  // wholly below
  };
  for (const Case& c : cases)
    EXPECT_EQ(CellVisible({0, c.top, 100, c.bottom}, headerLine, bottom), c.drawn)
        << c.top << ".." << c.bottom;
}

// A record of the layout's columns and `rows` rows, as the hit tests see it.
struct HitGrid {
  explicit HitGrid(int rows) : layout(Layout(rows)) {
    record.columns.resize(layout.widths.size());
    for (size_t c = 0; c < layout.widths.size(); ++c) record.columns[c].width = layout.widths[c];
    record.columnCount = static_cast<int>(layout.widths.size());
    record.rows.resize(rows);
    record.rowCount = rows;
  }
  std::vector<int> Selected() const {
    std::vector<int> out;
    for (int r = 0; r < record.rowCount; ++r)
      if (record.rows[r].selected) out.push_back(r);
    return out;
  }
  GridLayout layout;
  GridRecord record;
};

TEST(GridHitTest, ABorderIsHitWithinTwoPixelsInsideTheHeaderRow) {
  HitGrid t(3);
  t.record.columns[1].width = 3;  // borders at 100 and 103
  struct Case {
    int vpos, x, y;
    int column;  // -1: no hit
  };
  const Case cases[] = {
      {0, 98, 5, 0},   {0, 97, 5, -1}, {0, 102, 5, 0}, {0, 105, 5, 1},  // the lower column wins
      {0, 106, 5, -1}, {0, 183, 5, 2}, {0, 100, 0, 0}, {0, 100, 17, 0},
      {0, 100, 18, -1},                 // below the header row
      {30, 100, 30, 0}, {30, 100, 29, -1}, {30, 100, 47, 0}, {30, 100, 48, -1},
  };
  for (const Case& c : cases) {
    int column = -7;
    GridRect rect = {-1, -1, -1, -1};
    t.record.sizingCursor = true;
    int hit = HitColumnBorder(t.record, t.layout, c.vpos, c.x, c.y, column, rect);
    EXPECT_FALSE(t.record.sizingCursor) << "cleared by every test";
    EXPECT_EQ(hit, c.column >= 0 ? 1 : 0) << c.x << "," << c.y << " at vpos " << c.vpos;
    EXPECT_EQ(column, c.column >= 0 ? c.column : -7) << "a miss leaves the column";
    if (c.column == 0)
      EXPECT_TRUE(Same(rect, {0, c.vpos, 100, c.vpos + 17})) << c.x << "," << c.y;
  }
}

TEST(GridHitTest, AHeaderCellTakesItsLeftAndTopEdgesOnly) {
  HitGrid t(3);
  struct Case {
    int vpos, x, y, column;
  };
  const Case cases[] = {
      {0, 0, 0, 0},     {0, 99, 16, 0},  {0, 100, 5, 1},  {0, 229, 5, 2},
      {0, 230, 5, -1},  {0, 50, 17, -1}, {0, -1, 5, -1},  {40, 50, 40, 0},
      {40, 50, 39, -1}, {40, 50, 57, -1},
  };
  for (const Case& c : cases) {
    int column = 5;
    t.record.sizingCursor = true;
    EXPECT_EQ(HitHeaderCell(t.record, t.layout, c.vpos, c.x, c.y, column), c.column >= 0 ? 1 : 0)
        << c.x << "," << c.y;
    EXPECT_EQ(column, c.column) << c.x << "," << c.y;
    EXPECT_FALSE(t.record.sizingCursor);
  }
}

TEST(GridHitTest, ACellHitSelectsItsRowAloneAndAMissSelectsNothing) {
  HitGrid t(5);
  // Neighbouring cells share their border: the earlier one takes it. Row r starts at 16 + 15 r;
  // each column starts one pixel left of the previous one's right edge.
  struct Case {
    int hpos, x, y;
    int row, column;  // -1: a miss
  };
  const Case cases[] = {
      {0, 0, 16, 0, 0},    {0, 99, 20, 0, 0},   {0, 100, 20, 0, 1},  {0, 148, 20, 0, 1},
      {0, 149, 20, 0, 2},  {0, 50, 31, 0, 0},   {0, 50, 32, 1, 0},   {0, 50, 91, 4, 0},
      {0, 50, 92, -1, -1},  // below the last row
      {0, 227, 20, 0, 2},  {0, 228, 20, -1, -1},  // right of the last column
      {0, 50, 15, -1, -1},  // in the header
      {30, 99, 20, 0, 0},  {30, 100, 20, 0, 1},  // a content point: the scroll cancels out
  };
  for (const Case& c : cases) {
    t.record.rows[2].selected = true;
    t.record.focusRow = 2;
    t.record.focusColumn = 1;
    int row = 9;
    EXPECT_EQ(HitCell(t.record, t.layout, c.hpos, c.x, c.y, row), c.row >= 0 ? 1 : 0)
        << c.x << "," << c.y << " at hpos " << c.hpos;
    EXPECT_EQ(row, c.row) << c.x << "," << c.y;
    EXPECT_EQ(t.record.focusRow, c.row) << c.x << "," << c.y;
    EXPECT_EQ(t.record.focusColumn, c.column) << c.x << "," << c.y;
    EXPECT_EQ(t.Selected(), c.row >= 0 ? std::vector<int>{c.row} : std::vector<int>{})
        << c.x << "," << c.y;
  }
}

TEST(GridHitTest, DuringADragOrWithoutAMeasuredRowNoCellIsHit) {
  HitGrid t(5);
  t.record.sizing = true;
  t.record.focusRow = 1;
  t.record.focusColumn = 0;
  t.record.rows[1].selected = true;
  int row = 9;
  EXPECT_EQ(HitCell(t.record, t.layout, 0, 50, 40, row), 0);
  EXPECT_EQ(row, -1);
  EXPECT_EQ(t.record.focusRow, 1) << "a drag changes no selection";
  EXPECT_EQ(t.Selected(), std::vector<int>{1});

  // Measured before there were rows, the layout has no row height: nothing can be hit, and the
  // rows added since lose their selection.
  t.record.sizing = false;
  t.layout.rowCount = 0;
  EXPECT_EQ(HitCell(t.record, t.layout, 0, 50, 40, row), 0);
  EXPECT_TRUE(t.Selected().empty());
  EXPECT_EQ(t.record.focusRow, -1);
  // Measured with fewer rows than there are now: the rows are as high as row 0, so all count.
  t.layout.rowCount = 2;
  EXPECT_EQ(HitCell(t.record, t.layout, 0, 50, 80, row), 1);
  EXPECT_EQ(row, 4);
}

}  // namespace
