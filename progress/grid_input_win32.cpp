// Mouse and keyboard handlers of the grid window. Each reads and changes the record under the
// lock, releases it, and only then notifies the parent and repaints: both re-enter the grid.
#include "progress/grid_input_win32.h"

#include "progress/grid_hit_test.h"
#include "progress/grid_layout_win32.h"
#include "progress/grid_model.h"
#include "progress/grid_win32.h"
#include "progress/grid_window_calls_win32.h"

namespace {

// A captured pointer left of the window reads as x above this.
enum { kCapturedLeftOfWindow = 2000, kMinimumWidth = 2 };

// The client point of a mouse message with the scroll positions that make it a content point.
struct MousePoint {
  int x, y;    // content coordinates
  int hpos, vpos;
};

MousePoint ContentPoint(HWND window, int x, int y) {
  int hpos = HorizontalPosition(window);
  int vpos = VerticalPosition(window);
  return {x + hpos, y + vpos, hpos, vpos};
}

bool ValidColumn(const GridRecord& record, int column) {
  return column >= 0 && column < record.columnCount;
}

// Ends a drag or a header press: which notifications are due.
struct Release {
  bool sized = false;
  bool clicked = false;
  HWND parent = nullptr;
};

void EndPress(GridRecord& record, Release& release) {
  for (GridColumn& column : record.columns) column.pressed = false;
  release.sized = record.sizing;
  record.sizing = false;
  release.clicked = record.headerPressed;
  record.headerPressed = false;
  release.parent = static_cast<HWND>(record.parent);
}

void SendRelease(HWND window, const Release& release) {
  if (release.sized) NotifyGridParent(release.parent, GN_COLUMNSIZED, window);
  if (release.clicked) NotifyGridParent(release.parent, GN_HEADERCLICK, window);
}

// Applies `move` to the record of `window`, under the lock.
template <typename Move>
void WithRecord(HWND window, Move move) {
  GridLockGuard guard(GridLock());
  if (GridRecord* record = FindGrid(window)) move(*record);
}

void MoveFocusRow(GridRecord& record, int step) {
  int next = record.focusRow + step;
  if (record.focusRow < 0 || next < 0 || next >= record.rowCount) return;
  record.rows[record.focusRow].selected = false;
  record.focusRow = next;
  record.rows[next].selected = true;
}

void MoveFocusColumn(GridRecord& record, int step) {
  int next = record.focusColumn + step;
  if (next >= 0 && next < record.columnCount) record.focusColumn = next;
}

}  // namespace

void OnGridMouseMove(HWND window, WPARAM keys, int x, int y) {
  GridLayout layout;
  if (!ReadGridLayout(window, layout)) return;
  MousePoint point = ContentPoint(window, x, y);
  bool resized = false;
  {
    GridLockGuard guard(GridLock());
    GridRecord* record = FindGrid(window);
    if (!record) return;
    if (keys == MK_LBUTTON) {
      if (record->sizing) {
        if (x > kCapturedLeftOfWindow || !ValidColumn(*record, record->activeColumn)) return;
        int left = layout.ColumnLeft(record->activeColumn);
        int width = point.x - left;
        record->columns[record->activeColumn].width = width < 0 ? kMinimumWidth : width;
        record->sizingCursor = true;
        resized = true;
      } else {
        record->sizingCursor = false;
      }
    } else {
      GridRect border;
      record->sizingCursor =
          HitColumnBorder(*record, layout, point.vpos, point.x, point.y, record->activeColumn,
                          border) != 0;
    }
  }
  if (resized) {
    UpdateGridScrollBars(window);
    RepaintGrid(window, true);
  }
}

void OnGridSetCursor(HWND window, int hitCode) {
  bool sizing = false;
  {
    GridLockGuard guard(GridLock());
    if (GridRecord* record = FindGrid(window)) sizing = record->sizingCursor;
  }
  SetCursor(LoadCursorW(nullptr, sizing && hitCode == HTCLIENT ? IDC_SIZEWE : IDC_ARROW));
}

void OnGridButtonDown(HWND window, int x, int y) {
  GridLayout layout;
  if (!ReadGridLayout(window, layout)) return;
  MousePoint point = ContentPoint(window, x, y);
  bool selected = false;
  HWND parent;
  {
    GridLockGuard guard(GridLock());
    GridRecord* record = FindGrid(window);
    if (!record) return;
    if (!record->sizing) {
      GridRect border;
      record->sizing = HitColumnBorder(*record, layout, point.vpos, point.x, point.y,
                                       record->activeColumn, border) != 0;
      if (!record->sizing)
        record->headerPressed =
            HitHeaderCell(*record, layout, point.vpos, point.x, point.y, record->activeColumn) != 0;
    }
    if (record->headerPressed) {
      if (ValidColumn(*record, record->activeColumn))
        record->columns[record->activeColumn].pressed = true;
    } else {
      // A click that starts a drag reaches HitCell with `sizing` set and selects nothing.
      int row;
      selected = HitCell(*record, layout, point.hpos, point.x, point.y, row) != 0;
    }
    parent = static_cast<HWND>(record->parent);
  }
  if (selected) NotifyGridParent(parent, GN_SELECT, window);
  RepaintGrid(window, false);
  SetFocus(window);
  SetCapture(window);
}

void OnGridButtonUp(HWND window, int x, int y) {
  GridLayout layout;
  if (!ReadGridLayout(window, layout)) return;
  MousePoint point = ContentPoint(window, x, y);
  Release release;
  {
    GridLockGuard guard(GridLock());
    GridRecord* record = FindGrid(window);
    if (!record) return;
    EndPress(*record, release);
    GridRect border;
    record->sizingCursor = HitColumnBorder(*record, layout, point.vpos, point.x, point.y,
                                           record->activeColumn, border) != 0;
  }
  SendRelease(window, release);
  RepaintGrid(window, false);
  ReleaseCapture();
}

void OnGridNonClientButtonUp(HWND window) {
  Release release;
  {
    GridLockGuard guard(GridLock());
    GridRecord* record = FindGrid(window);
    if (!record) return;
    EndPress(*record, release);
  }
  SendRelease(window, release);
  RepaintGrid(window, false);
}

namespace {

// Move the focus cell by one, within the grid; the focus row stays the only selected row.
void MoveFocusUp(HWND window) { WithRecord(window, [](GridRecord& r) { MoveFocusRow(r, -1); }); }
void MoveFocusDown(HWND window) { WithRecord(window, [](GridRecord& r) { MoveFocusRow(r, 1); }); }
void MoveFocusLeft(HWND window) { WithRecord(window, [](GridRecord& r) { MoveFocusColumn(r, -1); }); }
void MoveFocusRight(HWND window) { WithRecord(window, [](GridRecord& r) { MoveFocusColumn(r, 1); }); }

// Scrolls the focus cell into view, vertically then horizontally.
void EnsureFocusVisible(HWND window) {
  GridLayout layout;
  if (!ReadGridLayout(window, layout)) return;
  int focusRow = -1, focusColumn = -1;
  WithRecord(window, [&](GridRecord& r) {
    focusRow = r.focusRow;
    focusColumn = r.focusColumn;
  });
  if (focusRow < 0 || focusColumn < 0 || !layout.HasRows()) return;
  RECT client;
  GetClientRect(window, &client);

  int vpos = VerticalPosition(window);
  int showing = layout.PositionShowingRow(focusRow, vpos, client.bottom);
  if (showing != vpos) SetScrollPos(window, SB_VERT, showing, TRUE);

  int hpos = HorizontalPosition(window);
  showing = layout.PositionShowingColumn(focusColumn, hpos, client.left, client.right);
  if (showing != hpos) SetScrollPos(window, SB_HORZ, showing, TRUE);
}

// Home and End: the focus, when a row has it, moves to the first or last row of its column;
// the view goes there either way.
void GoToEndRow(HWND window, bool last, bool focused) {
  int row = -1;
  WithRecord(window, [&](GridRecord& r) {
    if (r.rowCount == 0) return;
    row = last ? r.rowCount - 1 : 0;
    if (focused && r.focusRow >= 0) MoveFocusRow(r, row - r.focusRow);
  });
  if (row < 0) return;
  if (focused)
    EnsureFocusVisible(window);
  else
    ScrollRowIntoView(window, row);
}

}  // namespace

void OnGridKeyDown(HWND window, WPARAM key) {
  HWND parent;
  bool focused;
  {
    GridLockGuard guard(GridLock());
    GridRecord* record = FindGrid(window);
    if (!record) return;
    focused = record->focusRow != -1;
    parent = static_cast<HWND>(record->parent);
  }
  // Home and End work before any row has the focus too, so that a window someone only watches
  // can be looked through; every other key works only while a row has it.
  bool homeOrEnd = key == VK_HOME || key == VK_END;
  if (!focused && !homeOrEnd) return;
  switch (key) {
    case VK_HOME:
    case VK_END:
      GoToEndRow(window, key == VK_END, focused);
      break;
    case VK_DOWN:
      MoveFocusDown(window);
      EnsureFocusVisible(window);
      break;
    case VK_UP:
      MoveFocusUp(window);
      EnsureFocusVisible(window);
      break;
    case VK_LEFT:
      MoveFocusLeft(window);
      EnsureFocusVisible(window);
      break;
    case VK_RIGHT:
      MoveFocusRight(window);
      EnsureFocusVisible(window);
      break;
    case VK_PRIOR:
      SendMessageW(window, WM_VSCROLL, MAKEWPARAM(SB_PAGEUP, VerticalPosition(window)), 0);
      break;
    case VK_NEXT:
      SendMessageW(window, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, VerticalPosition(window)), 0);
      break;
  }
  // Every key while a row has the focus, moving or not.
  if (focused) NotifyGridParent(parent, GN_SELECT, window);
  RepaintGrid(window, true);
}
