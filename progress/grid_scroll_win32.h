// The grid's scroll bars and wheel: positions move by pixels horizontally and by whole rows
// vertically.
#pragma once

#include <windows.h>

void OnGridHorizontalScroll(HWND window, int request);
void OnGridVerticalScroll(HWND window, int request);
// One page up or down per wheel message, whatever the delta.
void OnGridWheel(HWND window, int delta);
