// A grid of seven 100-pixel columns in a test parent, with the geometry the tests compute pixel
// positions from.
#pragma once

#include <windows.h>
#include "tests/progress/grid_test_window_win32.h"

struct TestGrid {
  // `rows` rows "Item<r>" with "OK" in the last column; the grid is `width` x `height` pixels.
  TestGrid(int rows, int width = 760, int height = 250);

  // Top of row `row` in client coordinates at the current vertical position.
  int RowTop(int row) const;
  // A point inside cell (column, row) that neither text, border nor focus rectangle covers.
  POINT FillPoint(int column, int row) const;
  // The cell's inside, borders and focus rectangle excluded.
  RECT Inside(int column, int row) const;
  // The pixel column where a focus rectangle in (column, row) draws its left edge.
  RECT FocusEdge(int column, int row) const;
  // A client point in the middle of the cell, for mouse messages.
  LPARAM CellPoint(int column, int row) const;

  Capture Screen() const { return Capture::FromScreen(grid); }
  // Updates the scroll bars and repaints at once (the caller runs on the window thread).
  void Refresh() const { RefreshGrid(); }

  TestParent parent;
  HWND grid;
  int header;     // header height
  int rowHeight;
  int pitch;
  RECT client;
};

const int kColumnWidth = 100;
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kGreen = 0x0000FF00;
const COLORREF kRed = 0x000000FF;
const COLORREF kPaleBlue = RGB(220, 230, 250);
const COLORREF kBorder = RGB(210, 210, 210);
