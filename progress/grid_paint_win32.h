// The grid's painting: a picture of what is visible is copied from the record under the lock,
// then drawn into the off-screen surface without it, and the surface copied to the screen in one
// block transfer.
#pragma once

#include <windows.h>
#include <string>
#include <vector>
#include "progress/grid_layout_win32.h"

struct PictureColumn {
  std::wstring title;
  int width;
  int format;
  bool pressed;
};

struct PictureRow {
  std::vector<std::wstring> cells;
  std::vector<int> formats;
  bool selected;
  COLORREF color;
};

// Everything one repaint draws, copied out of the record.
struct GridPicture {
  HDC surface = nullptr;
  HFONT headerFont = nullptr;
  HFONT cellFont = nullptr;
  HPEN pen = nullptr;
  COLORREF headerTextColor = 0;
  COLORREF cellTextColor = 0;
  std::vector<PictureColumn> columns;
  int firstRow = 0;              // index of rows[0]
  std::vector<PictureRow> rows;  // the visible range only
  int focusColumn = -1;
  int focusRow = -1;
  int hpos = 0;
  int vpos = 0;
  RECT client{};
  GridLayout layout;
};

void OnGridPaint(HWND window);
// WM_PRINTCLIENT: the same picture, copied into `target` instead of the screen.
void OnGridPrintClient(HWND window, HDC target, LPARAM flags);
// Lays the white background into the surface only; the window is never erased directly.
void OnGridEraseBackground(HWND window);
