// WM_HSCROLL, WM_VSCROLL and WM_MOUSEWHEEL of the grid. SetScrollPos keeps every new position
// within the range that UpdateScrollBars set.
#include "progress/grid_scroll_win32.h"

#include "progress/grid_layout_win32.h"
#include "progress/grid_model.h"
#include "progress/grid_win32.h"

namespace {

enum { kHorizontalStep = 10 };

int TrackPosition(HWND window, int bar) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  GetScrollInfo(window, bar, &info);
  return info.nTrackPos;
}

void ScrollTo(HWND window, int bar, int position) {
  SetScrollPos(window, bar, position, TRUE);
  RepaintGrid(window, true);
}

}  // namespace

void OnGridHorizontalScroll(HWND window, int request) {
  {
    GridLockGuard guard(GridLock());
    if (!FindGrid(window)) return;
  }
  int position = HorizontalPosition(window);
  switch (request) {
    case SB_LINELEFT:
    case SB_PAGELEFT:
      ScrollTo(window, SB_HORZ, position - kHorizontalStep);
      break;
    case SB_LINERIGHT:
    case SB_PAGERIGHT:
      ScrollTo(window, SB_HORZ, position + kHorizontalStep);
      break;
    case SB_THUMBTRACK:
      ScrollTo(window, SB_HORZ, TrackPosition(window, SB_HORZ));
      break;
  }
}

void OnGridVerticalScroll(HWND window, int request) {
  GridLayout layout;
  // Without rows there is no pitch to scroll by.
  if (!ReadGridLayout(window, layout) || !layout.HasRows() || layout.Pitch() <= 0) return;
  int pitch = layout.Pitch();
  RECT client;
  GetClientRect(window, &client);
  // Fewer than three rows of client area give a zero or backward page, applied as computed.
  int page = layout.VerticalPage(client.bottom);
  int position = VerticalPosition(window);
  switch (request) {
    case SB_LINEUP:
      ScrollTo(window, SB_VERT, position - pitch);
      break;
    case SB_LINEDOWN:
      ScrollTo(window, SB_VERT, position + pitch);
      break;
    case SB_PAGEUP:
      ScrollTo(window, SB_VERT, position - page);
      break;
    case SB_PAGEDOWN:
      ScrollTo(window, SB_VERT, position + page);
      break;
    case SB_THUMBTRACK: {
      ScrollTo(window, SB_VERT, layout.WholeRowsPosition(TrackPosition(window, SB_VERT)));
      break;
    }
  }
}

void OnGridWheel(HWND window, int delta) {
  // The high word carries the current position, as a scroll bar's own message would.
  WORD request = delta > 0 ? SB_PAGEUP : SB_PAGEDOWN;
  SendMessageW(window, WM_VSCROLL, MAKEWPARAM(request, VerticalPosition(window)), 0);
}

void ScrollRowIntoView(HWND window, int row) {
  // Rows added from other threads may not have reached the bars yet.
  UpdateGridScrollBars(window);
  GridLayout layout;
  if (!ReadGridLayout(window, layout) || !layout.HasRows() || row < 0 || row >= layout.rowCount)
    return;
  RECT client;
  GetClientRect(window, &client);
  int vpos = VerticalPosition(window);
  ScrollTo(window, SB_VERT, layout.PositionShowingRow(row, vpos, client.bottom));
}
