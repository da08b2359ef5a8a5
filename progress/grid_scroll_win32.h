// The grid's scroll bars and wheel: positions move by pixels horizontally and by whole rows
// vertically.
#pragma once

#include <windows.h>

void OnGridHorizontalScroll(HWND window, int request);
void OnGridVerticalScroll(HWND window, int request);
// One page up or down per wheel message, whatever the delta.
void OnGridWheel(HWND window, int delta);

// Scrolls vertically as little as needed for row `row` to show whole, after bringing the bars up
// to date with the rows; nothing for a row out of range. Window thread only; repaints.
void ScrollRowIntoView(HWND window, int row);
