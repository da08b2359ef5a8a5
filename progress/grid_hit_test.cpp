// Hit tests in content coordinates (client position plus scroll positions).
#include "progress/grid_hit_test.h"

#include <cstdlib>

int HitColumnBorder(GridRecord& record, const GridLayout& layout, int vpos, int x, int y,
                    int& column, GridRect& rect) {
  record.sizingCursor = false;
  if (y < vpos || y > vpos + layout.headerHeight) return 0;
  int right = 0;
  for (int c = 0; c < record.columnCount; ++c) {
    right += record.columns[c].width;
    // Of two borders within reach, the lower-numbered column wins.
    if (std::abs(right - x) < 3) {
      column = c;
      rect = {right - record.columns[c].width, vpos, right, vpos + layout.headerHeight};
      return 1;
    }
  }
  return 0;
}

int HitHeaderCell(GridRecord& record, const GridLayout& layout, int vpos, int x, int y,
                  int& column) {
  column = -1;
  record.sizingCursor = false;
  int left = 0;
  for (int c = 0; c < record.columnCount; ++c) {
    GridRect cell = {left, vpos, left + record.columns[c].width, vpos + layout.headerHeight};
    if (Contains(cell, x, y)) {
      column = c;
      return 1;
    }
    left = cell.right;
  }
  return 0;
}

int HitCell(GridRecord& record, const GridLayout& layout, int hpos, int x, int y, int& row) {
  row = -1;
  if (record.sizing) return 0;
  record.focusColumn = -1;
  record.focusRow = -1;
  // Horizontally in client coordinates, vertically in content coordinates.
  const int pointX = x - hpos;
  const bool measured = layout.HasRows();
  for (int r = 0; r < record.rowCount; ++r) {
    record.rows[r].selected = false;
    // A layout measured before there were rows has no row height: nothing can be hit, and the
    // walk still clears every row.
    if (!measured || row != -1) continue;
    int left = -hpos;
    for (int c = 0; c < record.columnCount; ++c) {
      GridRect cell;
      cell.left = left;
      cell.right = left + record.columns[c].width;
      cell.top = layout.headerHeight - 1 + r * layout.Pitch();
      // One line of any text in the cell font is one row high.
      cell.bottom = cell.top + layout.rowHeight;
      left = cell.right - 1;
      if (Contains(cell, pointX, y)) {
        row = r;
        record.rows[r].selected = true;
        record.focusRow = r;
        record.focusColumn = c;
        break;
      }
    }
  }
  return row != -1 ? 1 : 0;
}
