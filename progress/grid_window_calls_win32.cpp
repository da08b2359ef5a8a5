// The window calls the grid model makes, done with the real Win32 functions. The model decides
// from which thread each may be made; here they are only carried out.
#include "progress/grid_window_calls_win32.h"

#include <windows.h>
#include "progress/grid_layout_win32.h"
#include "progress/grid_resources_win32.h"
#include "progress/grid_window_calls.h"

namespace {

HWND AsWindow(GridHandle handle) { return static_cast<HWND>(handle); }

void Notify(GridHandle parent, int code, GridHandle grid) {
  NotifyGridParent(AsWindow(parent), code, AsWindow(grid));
}

bool OnWindowThread(GridHandle grid) {
  // Zero for a window that no longer exists, which no thread is.
  return GetWindowThreadProcessId(AsWindow(grid), nullptr) == GetCurrentThreadId();
}

void Repaint(GridHandle grid) { RepaintGrid(AsWindow(grid), true); }

void UpdateBars(GridHandle grid) { UpdateGridScrollBars(AsWindow(grid)); }

const GridWindowCalls kWin32Calls = {Notify, OnWindowThread, Repaint, UpdateBars,
                                     ReleaseGridResources};

}  // namespace

void InstallGridWindowCalls() { SetGridWindowCalls(&kWin32Calls); }

void NotifyGridParent(HWND parent, int code, HWND grid) {
  SendMessageW(parent, WM_COMMAND, MAKEWPARAM(0, code), reinterpret_cast<LPARAM>(grid));
}
