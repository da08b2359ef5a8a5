// The grid's geometry (grid_geometry.h) measured from its fonts, and the scroll-bar computation
// built on it.
#pragma once

#include <windows.h>
#include "progress/grid_geometry.h"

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

inline RECT AsRect(const GridRect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }
