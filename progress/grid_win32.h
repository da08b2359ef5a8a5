// The grid control's window side, for the progress window and the sending path. The data
// operations (SetColumn, AddRow, SetCellText, SetRowColor, GridRowCount, RefreshGrid) are the
// model's, declared in grid_model.h and included here. Those, RefreshGrid and UpdateScrollBars may
// be called from any thread; from a thread other than the grid window's they never wait for the
// window thread: they mark the grid changed, and the window's tick shows the marked changes
// (ShowMarkedChanges).
// CreateGrid, ResizeGrid and the header font operations belong to the thread of the grid's parent.
#pragma once

#include <windows.h>
#include "progress/grid_model.h"

// Creates a grid window of class "DATAGRID" inside `parent` at the given edges (the parent's
// client coordinates), makes it the current grid and registers it with seven columns. Keeps the
// edges' margins from the parent's client edges for ResizeGrid; a right or bottom edge beyond
// the client area keeps the left or top margin instead. 1 when the window exists (even when the
// registry was full), 0 otherwise.
int CreateGrid(HWND parent, int left, int top, int right, int bottom);

// Creates the fonts (from the parent's dots per inch), brush and pen of `window`'s record.
void CreateGridResources(HWND parent, HWND window);

// Copies the current grid's header font description into `description`; nothing without a grid.
void GetHeaderFont(LOGFONTW& description);
// Makes the current grid's header font from `description`. Does not repaint.
void SetHeaderFont(const LOGFONTW& description);

// Makes the current grid fill its parent's client area within its margins, then updates and
// repaints it. The columns keep their widths; the scroll bars show what does not fit.
void ResizeGrid();

// Shows, sizes or hides the scroll bars of `window` for its columns and rows. From another thread
// than the grid's it only marks the grid changed.
void UpdateScrollBars(HWND window);

// When `window` was marked changed: clears the mark, brings the scroll bars up to date and
// repaints it at once, and gives true. Window thread only; the host window's tick calls it.
bool ShowMarkedChanges(HWND window);

// Scrolls `window` vertically as little as needed for row `row` to show whole, after bringing
// the bars up to date with the rows; nothing for a row out of range. Window thread only;
// repaints.
void ScrollRowIntoView(HWND window, int row);

// The header cell of `column` in content coordinates. False (rect unchanged) without a record or
// for a column out of range.
bool GetHeaderCellRect(HWND window, int column, RECT& rect);
// Row 0, column 0 in client coordinates horizontally. False (rect unchanged) without rows.
bool GetFirstRowRect(HWND window, RECT& rect);

// The current grid window (null before the first CreateGrid).
HWND GridWindow();

// The window procedure of class "DATAGRID".
LRESULT CALLBACK GridWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
