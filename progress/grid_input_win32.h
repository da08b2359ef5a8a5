// The grid's mouse and keyboard handling: column resizing, header presses, cell selection and
// moving the focus cell with the arrow keys, Home and End.
#pragma once

#include <windows.h>

void OnGridMouseMove(HWND window, WPARAM keys, int x, int y);
void OnGridSetCursor(HWND window, int hitCode);
void OnGridButtonDown(HWND window, int x, int y);
void OnGridButtonUp(HWND window, int x, int y);
void OnGridNonClientButtonUp(HWND window);
void OnGridKeyDown(HWND window, WPARAM key);

