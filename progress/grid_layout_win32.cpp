// Measuring, placing and scroll ranges of the grid. The lock is held only to copy the columns and
// the texts that set the heights; measuring and every window call happen after it is released.
#include "progress/grid_layout_win32.h"

#include <algorithm>
#include <string>
#include "progress/grid_model.h"
#include "progress/grid_win32.h"
#include "progress/scroll_fit.h"

namespace {

struct LayoutSource {
  HFONT headerFont = nullptr;
  HFONT cellFont = nullptr;
  std::wstring firstTitle;  // column 0's title sets the header height
  std::wstring firstCell;   // row 0, column 0 sets the row height
};

bool CopyLayoutSource(HWND window, GridLayout& layout, LayoutSource& source) {
  GridLockGuard guard(GridLock());
  GridRecord* record = FindGrid(window);
  if (!record) return false;
  layout.widths.clear();
  for (int c = 0; c < record->columnCount; ++c) layout.widths.push_back(record->columns[c].width);
  layout.rowCount = record->rowCount;
  source.headerFont = static_cast<HFONT>(record->headerFont);
  source.cellFont = static_cast<HFONT>(record->cellFont);
  if (record->columnCount > 0) source.firstTitle = record->columns[0].title;
  if (record->columnCount > 0 && record->rowCount > 0) source.firstCell = record->rows[0].cells[0].get();
  return true;
}

int MeasureLine(HDC dc, HFONT font, const std::wstring& text) {
  HGDIOBJ previous = SelectObject(dc, font);
  int height = LineHeight(dc, text.c_str());
  SelectObject(dc, previous);
  return height;
}

}  // namespace

int LineHeight(HDC dc, const wchar_t* text) {
  // Titles may be set empty; an empty line is measured as one space, the height of any line.
  if (!text || !*text) text = L" ";
  SIZE extent{};
  GetTextExtentPoint32W(dc, text, lstrlenW(text), &extent);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  return extent.cy + metrics.tmInternalLeading;
}

bool ReadGridLayout(HWND window, GridLayout& layout) {
  LayoutSource source;
  if (!CopyLayoutSource(window, layout, source)) return false;
  HDC dc = GetDC(window);
  layout.headerHeight = MeasureLine(dc, source.headerFont, source.firstTitle);
  layout.rowHeight = layout.HasRows() ? MeasureLine(dc, source.cellFont, source.firstCell) : 0;
  ReleaseDC(window, dc);
  return true;
}

bool GetHeaderCellRect(HWND window, int column, RECT& rect) {
  GridLayout layout;
  if (!ReadGridLayout(window, layout)) return false;
  if (column < 0 || column >= static_cast<int>(layout.widths.size())) return false;
  rect = AsRect(layout.HeaderCell(column));
  return true;
}

bool GetFirstRowRect(HWND window, RECT& rect) {
  GridLayout layout;
  if (!ReadGridLayout(window, layout) || !layout.HasRows()) return false;
  rect = AsRect(layout.FirstRowCell(HorizontalPosition(window)));
  return true;
}

namespace {

// Sizes and shows a needed bar for `content` pixels in a client `client` pixels long, with its
// position kept within the new range; a bar not needed goes back to 0 and hides, so nothing
// stays scrolled out of sight once everything fits.
void SetScrollBar(HWND window, int bar, bool needed, int content, int client) {
  if (!needed) {
    SetScrollPos(window, bar, 0, FALSE);
    ShowScrollBar(window, bar, FALSE);
    return;
  }
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
  info.nMin = 0;
  info.nMax = content;
  // With page = client + 1 the position runs up to content - client.
  info.nPage = client + 1;
  info.nPos = std::min(GetScrollPos(window, bar), LastScrollPosition(content, client));
  info.nTrackPos = 0;
  SetScrollInfo(window, bar, &info, TRUE);
  ShowScrollBar(window, bar, TRUE);
}

bool BarShown(HWND window, DWORD style) { return (GetWindowLongW(window, GWL_STYLE) & style) != 0; }

}  // namespace

void UpdateGridScrollBars(HWND window) {
  GridLayout layout;
  if (!ReadGridLayout(window, layout)) return;
  // The client area as it would be with no bar shown.
  RECT client;
  GetClientRect(window, &client);
  int barWidth = GetSystemMetrics(SM_CXVSCROLL);
  int barHeight = GetSystemMetrics(SM_CYHSCROLL);
  int width = client.right + (BarShown(window, WS_VSCROLL) ? barWidth : 0);
  int height = client.bottom + (BarShown(window, WS_HSCROLL) ? barHeight : 0);
  ScrollFit fit = FitScrollBars({width, height, layout.ContentWidth(), layout.ContentHeight(),
                                 layout.HasRows(), barWidth, barHeight});
  // Showing or hiding a bar resizes the client area, and the grid's WM_SIZE comes back here: the
  // fit above depends on the bars' state no more, so the nested call changes nothing further.
  SetScrollBar(window, SB_HORZ, fit.horizontal, layout.ContentWidth(), fit.clientWidth);
  SetScrollBar(window, SB_VERT, fit.vertical, layout.ContentHeight(), fit.clientHeight);
}

void RepaintGrid(HWND window, bool erase) {
  InvalidateRect(window, nullptr, erase ? TRUE : FALSE);
  UpdateWindow(window);
}

void UpdateScrollBars(HWND window) {
  // Another thread would wait for the window thread here; the window's tick does it instead.
  if (GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) {
    MarkGridChanged(window);
    return;
  }
  UpdateGridScrollBars(window);
}

bool ShowMarkedChanges(HWND window) {
  if (!TakeGridChanged(window)) return false;
  UpdateGridScrollBars(window);
  RepaintGrid(window, true);
  return true;
}

void ResizeGrid() {
  HWND grid = GridWindow();
  if (!grid) return;
  HWND parent;
  int left, top, right, bottom;
  {
    GridLockGuard guard(GridLock());
    parent = static_cast<HWND>(dataGrid.parentWindow);
    left = dataGrid.leftInset;
    top = dataGrid.topInset;
    right = dataGrid.rightInset;
    bottom = dataGrid.bottomInset;
  }
  RECT client{};
  GetClientRect(parent, &client);
  int width = std::max(0, static_cast<int>(client.right) - left - right);
  int height = std::max(0, static_cast<int>(client.bottom) - top - bottom);
  SetWindowPos(grid, HWND_NOTOPMOST, left, top, width, height, SWP_NOZORDER | SWP_SHOWWINDOW);
  UpdateScrollBars(grid);
  RepaintGrid(grid, true);
}
