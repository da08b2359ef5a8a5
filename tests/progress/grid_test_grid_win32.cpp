// The grid that the painting, interaction and refresh tests share.
#include "tests/progress/grid_test_grid_win32.h"

#include <string>

// The parent is 40 pixels wider and 50 higher than the grid, which leaves room for its frame; the
// default grid gets a parent of 800 x 300.
TestGrid::TestGrid(int rows, int width, int height) : parent(width + 40, height + 50) {
  CreateGrid(parent.window(), 0, 0, width, height);
  grid = GridWindow();
  const wchar_t* titles[] = {L"Master Address", L"Scale IP", L"Tx port", L"Rx port",
                             L"Model",          L"Registers", L"Status"};
  for (int c = 0; c < 7; ++c) SetColumn(c, titles[c], kColumnWidth);
  for (int r = 0; r < rows; ++r) {
    AddRow((L"Item" + std::to_wstring(r)).c_str());
    SetCellText(6, r, L"OK");
  }
  RefreshGrid();
  RECT cell{};
  GetHeaderCellRect(grid, 0, cell);
  header = cell.bottom;
  RECT first{};
  // No rows, no row height.
  rowHeight = GetFirstRowRect(grid, first) ? first.bottom - first.top : 0;
  pitch = rowHeight - 1;
  GetClientRect(grid, &client);
}

// Row 0's top border lies on the header's last pixel line, hence the -1. With a header of 20, a
// pitch of 18 and no scrolling, row 2 starts at 19 + 36 = 55.
int TestGrid::RowTop(int row) const {
  return header - 1 + row * pitch - GetScrollPos(grid, SB_VERT);
}

POINT TestGrid::FillPoint(int column, int row) const {
  return {column * kColumnWidth - GetScrollPos(grid, SB_HORZ) + 2, RowTop(row) + rowHeight / 2};
}

// Column 1, unscrolled, gives x from 102 up to but not including 198, clear of the focus edge at
// 100 and the border at 199.
RECT TestGrid::Inside(int column, int row) const {
  int left = column * kColumnWidth - GetScrollPos(grid, SB_HORZ);
  return {left + 2, RowTop(row) + 2, left + kColumnWidth - 2, RowTop(row) + rowHeight - 2};
}

RECT TestGrid::FocusEdge(int column, int row) const {
  int left = column * kColumnWidth - GetScrollPos(grid, SB_HORZ);
  return {left, RowTop(row) + 2, left + 1, RowTop(row) + rowHeight - 2};
}

LPARAM TestGrid::CellPoint(int column, int row) const {
  return ClientPoint(column * kColumnWidth - GetScrollPos(grid, SB_HORZ) + kColumnWidth / 2,
                     RowTop(row) + rowHeight / 2);
}
