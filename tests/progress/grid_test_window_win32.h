// Support for the grid window tests: a parent window that records the grid's notifications, a
// message pump, and pixel captures of what a window shows.
#pragma once

#include <windows.h>
#include <functional>
#include <string>
#include <vector>
#include "progress/grid_win32.h"

struct ReceivedNotification {
  int code;
  HWND grid;
};

// A visible top-level window of the given outer size whose children (the grids) are destroyed
// with the object, so that they unregister themselves. All objects share one window, made once:
// Wine without a window manager waits two seconds whenever a top-level window is hidden.
class TestParent {
 public:
  TestParent(int width, int height);
  ~TestParent();
  TestParent(const TestParent&) = delete;
  TestParent& operator=(const TestParent&) = delete;

  HWND window() const { return window_; }
  // The WM_COMMAND notifications received so far, oldest first; Take also forgets them.
  std::vector<ReceivedNotification> Take();
  int Count(int code) const;

 private:
  static LRESULT CALLBACK Procedure(HWND, UINT, WPARAM, LPARAM);
  HWND window_;
  std::vector<ReceivedNotification> received_;
};

// Handles the thread's messages for `milliseconds`.
void PumpMessages(int milliseconds);
// Handles messages until `done` holds or `milliseconds` have passed; whether it held.
bool PumpUntil(const std::function<bool()>& done, int milliseconds);

// Pixels of an area, as COLORREF values.
class Capture {
 public:
  // The client area of `window` as the screen shows it (read back from its device context).
  static Capture FromScreen(HWND window);
  // The client area as the window prints it (WM_PRINTCLIENT), over a background of `fill`.
  static Capture FromPrint(HWND window, COLORREF fill);
  // The whole window, frame included, as the screen shows it.
  static Capture WholeWindow(HWND window);

  int width() const { return width_; }
  int height() const { return height_; }
  COLORREF At(int x, int y) const;
  // Whether any pixel of the rectangle (right and bottom excluded) differs from `color`.
  bool AnyOtherThan(const RECT& area, COLORREF color) const;
  // The darkest channel value in the rectangle: near 0 where black text is drawn.
  int Darkest(const RECT& area) const;
  bool SavePng(const std::string& path) const;

 private:
  Capture(HDC source, int x, int y, int width, int height);
  Capture(int width, int height) : width_(width), height_(height), pixels_(width * height) {}
  int width_;
  int height_;
  std::vector<COLORREF> pixels_;
};

// The record of `grid`, read under the lock.
template <typename F>
auto ReadGrid(HWND grid, F read) {
  GridLockGuard guard(GridLock());
  return read(*FindGrid(grid));
}
bool HasRecord(HWND grid);

// Client-area mouse messages, as the system would send them.
LPARAM ClientPoint(int x, int y);
