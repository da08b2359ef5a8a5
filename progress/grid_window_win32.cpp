// The "DATAGRID" window: its class, its creation inside a parent, its life (size, destroy)
// and the window procedure, which only dispatches each message to the handler of its own.
#include "progress/grid_win32.h"

#include "progress/grid_input_win32.h"
#include "progress/grid_layout_win32.h"
#include "progress/grid_paint_win32.h"
#include "progress/grid_resources_win32.h"
#include "progress/grid_scroll_win32.h"
#include "progress/grid_window_calls_win32.h"

namespace {

const wchar_t kGridClass[] = L"DATAGRID";

// The margin between a far edge and the parent's client edge; an edge beyond the client area
// takes the margin of the near edge instead, so the grid and its scroll bars stay inside.
int FarInset(int clientEdge, int edge, int nearInset) {
  return edge <= clientEdge ? clientEdge - edge : nearInset;
}

bool RegisterGridClass(HINSTANCE instance) {
  // The class belongs to the process's main module and outlives this library: one left by an
  // earlier load at another address would call a procedure that is gone. Replace it while no
  // window uses it.
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(instance, kGridClass, &existing) && existing.lpfnWndProc != GridWindowProc)
    UnregisterClassW(kGridClass, instance);

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = GridWindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  windowClass.hIconSm = LoadIconW(nullptr, IDI_APPLICATION);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = kGridClass;
  return RegisterClassExW(&windowClass) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool IsRegistered(HWND window) {
  GridLockGuard guard(GridLock());
  return FindGrid(window) != nullptr;
}

void OnGridSize(HWND window) {
  RebuildGridSurface(window);
  // A larger client area may leave less to scroll, or nothing.
  UpdateGridScrollBars(window);
  OnGridPaint(window);
}

void OnGridDestroy(HWND window) { UnregisterGrid(window); }

}  // namespace

static_assert(sizeof(WNDCLASSEXW) == 48 || sizeof(void*) != 4, "class structure of 48 bytes");

HWND GridWindow() { return static_cast<HWND>(dataGrid.gridWindow.load()); }

int CreateGrid(HWND parent, int left, int top, int right, int bottom) {
  InstallGridWindowCalls();
  RECT client{};
  GetClientRect(parent, &client);
  {
    GridLockGuard guard(GridLock());
    dataGrid.parentWindow = parent;
    dataGrid.leftInset = left;
    dataGrid.topInset = top;
    dataGrid.rightInset = FarInset(client.right, right, left);
    dataGrid.bottomInset = FarInset(client.bottom, bottom, top);
  }
  HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!RegisterGridClass(instance)) return 0;

  HWND window = CreateWindowExW(
      WS_EX_CLIENTEDGE, kGridClass, L"",
      WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_HSCROLL | WS_VSCROLL, left, top, right - left,
      bottom - top, parent, nullptr, instance, nullptr);
  dataGrid.gridWindow = window;
  if (!window) return 0;
  ShowScrollBar(window, SB_BOTH, FALSE);
  RegisterGrid(window, parent);
  CreateGridResources(parent, window);
  // A full registry leaves the window without a record: no surface or columns.
  if (IsRegistered(window)) {
    RebuildGridSurface(window);
    CreateGridColumns(window, 7);
  }
  return 1;
}

LRESULT CALLBACK GridWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Mouse positions are unsigned 16-bit numbers: a captured pointer left of the window reads as
  // a large x, which the resize drag relies on.
  int x = LOWORD(lParam);
  int y = HIWORD(lParam);
  switch (message) {
    case WM_CREATE:  // the record does not exist yet
      return 0;
    case WM_SIZE:
      OnGridSize(window);
      return 0;
    case WM_DESTROY:
      OnGridDestroy(window);
      return 0;
    case WM_PAINT:
      OnGridPaint(window);
      return 0;
    case WM_PRINTCLIENT:
      OnGridPrintClient(window, reinterpret_cast<HDC>(wParam), lParam);
      return 0;
    case WM_ERASEBKGND:
      OnGridEraseBackground(window);
      return 0;
    case WM_MOUSEMOVE:
      OnGridMouseMove(window, wParam, x, y);
      return 0;
    case WM_SETCURSOR:
      OnGridSetCursor(window, LOWORD(lParam));
      return 0;
    case WM_LBUTTONDOWN:
      OnGridButtonDown(window, x, y);
      return 0;
    case WM_LBUTTONUP:
      OnGridButtonUp(window, x, y);
      return 0;
    case WM_NCLBUTTONUP:
      OnGridNonClientButtonUp(window);
      return 0;
    case WM_MOUSEWHEEL:
      OnGridWheel(window, GET_WHEEL_DELTA_WPARAM(wParam));
      return 0;
    case WM_KEYDOWN:
      OnGridKeyDown(window, wParam);
      return 0;
    case WM_HSCROLL:
      OnGridHorizontalScroll(window, LOWORD(wParam));
      return 0;
    case WM_VSCROLL:
      OnGridVerticalScroll(window, LOWORD(wParam));
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
