// The grid's geometry (header height, row height and pitch, column edges, content size) measured
// from its fonts, and the scroll-bar computation built on it.
#pragma once

#include <windows.h>
#include <vector>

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
  // The vertical position nearest `vpos` at which row `row` shows whole in a client area
  // `clientHeight` high: its top at the header line, or its bottom at the client's bottom.
  int PositionShowingRow(int row, int vpos, int clientHeight) const;
};

// Copies what the geometry needs from `window`'s record under the lock, then measures it with the
// fonts in a device context of the window. False when the window has no record.
bool ReadGridLayout(HWND window, GridLayout& layout);

// The height of one line of `text` in the font selected into `dc`, plus the font's internal leading.
int LineHeight(HDC dc, const wchar_t* text);

// The scroll bars of `window`, computed at once. Window thread only.
void UpdateGridScrollBars(HWND window);

// Current scroll positions: the offsets between client and content coordinates.
inline int HorizontalPosition(HWND window) { return GetScrollPos(window, SB_HORZ); }
inline int VerticalPosition(HWND window) { return GetScrollPos(window, SB_VERT); }

// Invalidates the whole grid (erasing its background or not) and paints it at once.
void RepaintGrid(HWND window, bool erase);
