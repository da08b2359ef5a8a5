// The grid's geometry in plain numbers, from the column widths and the heights measured from its
// fonts (grid_layout_win32.cpp measures them): header cells and rows, the content size, the rows
// a repaint draws, and the scroll positions that bring a row or a column into view.
#pragma once

#include <vector>

// A rectangle as the platform's: left and top edges inside, right and bottom edges outside.
struct GridRect {
  int left, top, right, bottom;
};

inline bool Contains(const GridRect& rect, int x, int y) {
  return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

struct GridLayout {
  std::vector<int> widths;  // one per column
  int rowCount = 0;
  int headerHeight = 0;  // also the bottom of every header cell
  int rowHeight = 0;     // meaningful only while rowCount > 0

  bool HasRows() const { return rowCount > 0 && !widths.empty(); }
  // Consecutive rows share one border line.
  int Pitch() const { return rowHeight - 1; }
  int ColumnLeft(int column) const;  // sum of the widths before `column`
  int ContentWidth() const;
  int ContentHeight() const;  // rows and header

  // The header cell of `column` (in range), in content coordinates; the header does not scroll
  // vertically.
  GridRect HeaderCell(int column) const;
  // Row 0, column 0, with the columns scrolled `hpos` to the left. Only while there are rows.
  GridRect FirstRowCell(int hpos) const;

  // The vertical position nearest `vpos` at which row `row` shows whole in a client area
  // `clientHeight` high: its top at the header line, or its bottom at the client's bottom.
  int PositionShowingRow(int row, int vpos, int clientHeight) const;
  // The horizontal position nearest `hpos` at which column `column` (in range) shows whole
  // between the client edges: its left edge at the client's left, or its right at the right.
  int PositionShowingColumn(int column, int hpos, int clientLeft, int clientRight) const;

  // The rows a repaint at `vpos` lays out: from `first` to `end` (exclusive); none without rows.
  void VisibleRows(int vpos, int clientHeight, int& first, int& end) const;
  // One page of vertical scrolling: two rows fewer than the client area holds, so that under
  // three rows of client area it is zero or backwards. Only while there are rows.
  int VerticalPage(int clientHeight) const;
  // `position` moved up to a whole number of rows.
  int WholeRowsPosition(int position) const { return position - position % Pitch(); }
};

// Whether a repaint draws a cell: cells wholly above the header line or wholly below the
// client's bottom are skipped; one reaching across either edge is drawn.
bool CellVisible(const GridRect& cell, int headerLine, int clientBottom);
