/*
 * Turns column widths, row pitch and scroll positions into pixel coordinates by plain arithmetic
 * on the layout's fields. Horizontal results build on the running sum in ColumnLeft, vertical ones
 * on Pitch. Nothing is cached, so each call reflects the current fields.
 */
#include "progress/grid_geometry.h"

#include <algorithm>

int GridLayout::ColumnLeft(int column) const {
  int left = 0;
  for (int c = 0; c < column && c < static_cast<int>(widths.size()); ++c) left += widths[c];
  return left;
}

int GridLayout::ContentWidth() const { return ColumnLeft(static_cast<int>(widths.size())); }

// With row height 20, header 25 and 10 rows this is 19 * 10 + 25 = 215, exactly where the last
// row's bottom edge falls.
int GridLayout::ContentHeight() const { return Pitch() * rowCount + headerHeight; }

GridRect GridLayout::HeaderCell(int column) const {
  int left = ColumnLeft(column);
  return {left, 0, left + widths[column], headerHeight};
}

GridRect GridLayout::FirstRowCell(int hpos) const {
  return {-hpos, headerHeight - 1, -hpos + widths[0], headerHeight - 1 + rowHeight};
}

// With header 25, row height 20, vpos 0 and a client 200 high, row 10 ends at 234, so the result
// is 34.
int GridLayout::PositionShowingRow(int row, int vpos, int clientHeight) const {
  int rowTop = Pitch() * row;
  int rowEnd = rowTop + headerHeight - 1 + rowHeight;
  if (vpos > rowTop) return rowTop;  // the row moves down to the header line
  if (vpos + clientHeight < rowEnd) return rowEnd - clientHeight;
  return vpos;
}

int GridLayout::PositionShowingColumn(int column, int hpos, int clientLeft, int clientRight) const {
  int left = ColumnLeft(column);
  int right = left + widths[column];
  if (clientLeft + hpos > left) return left;
  if (hpos + clientRight < right) return right - clientRight;
  return hpos;
}

void GridLayout::VisibleRows(int vpos, int clientHeight, int& first, int& end) const {
  first = end = 0;
  int pitch = Pitch();
  if (!HasRows() || pitch <= 0) return;
  first = vpos / pitch;
  // Between two rows the walk starts one row earlier: vpos 45 at pitch 19 gives 2, then 1.
  if (vpos % pitch != 0 && first > 0) --first;
  end = std::min(rowCount, (clientHeight + vpos) / pitch);
}

int GridLayout::VerticalPage(int clientHeight) const {
  return Pitch() * (clientHeight / Pitch() - 2);
}

bool CellVisible(const GridRect& cell, int headerLine, int clientBottom) {
  return (cell.top >= headerLine && cell.bottom <= clientBottom) ||
         (cell.top < clientBottom && cell.bottom > clientBottom) ||
         (cell.top < headerLine && cell.bottom > headerLine);
}
