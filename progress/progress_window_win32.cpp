#include "progress/progress_window_win32.h"

#include <cwchar>
#include <new>
#include "core/messages_win32.h"
#include "progress/grid_win32.h"
#include "progress/progress_rows_win32.h"
#include "resources/resource_ids.h"

std::atomic<bool> windowRunning{false};
HWND progressWindow;

static_assert(sizeof(windowRunning) == 1, "windowRunning is one byte");

// What a batch keeps of the window thread it started. The rows come from `scales` when the
// window is made. `ready` is signalled once the thread has created its window and its rows
// (`window` then names the window) or has failed to; only this window is ever closed by this
// batch, never an older one that progressWindow may still name.
struct ProgressWindowStart {
  const _Scale* scales = nullptr;
  int scaleCount = 0;
  int registerCount = 0;
  HANDLE thread = nullptr;
  HANDLE ready = nullptr;
  HWND window = nullptr;
};

namespace {

const int kWindowWidth = 695;
const int kRowsShownWhole = 30;

wchar_t windowClassName[100];
wchar_t windowTitle[100];

int ProgressWindowHeight(int scaleCount) {
  if (scaleCount < 0) scaleCount = 0;
  return scaleCount <= kRowsShownWhole ? 18 * scaleCount + 70 : 610;
}

int ProgressGridBottom(int scaleCount) {
  if (scaleCount < 0) scaleCount = 0;
  return scaleCount <= kRowsShownWhole ? 18 * scaleCount + 40 : 580;
}

void BuildGrid(HWND window, int scaleCount) {
  CreateGrid(window, 5, 5, 980, ProgressGridBottom(scaleCount));
  AddProgressColumns();
  LOGFONTW font = {};
  GetHeaderFont(font);
  font.lfWeight = FW_BOLD;
  SetHeaderFont(font);
  RefreshGrid();
}

LRESULT CALLBACK ProgressWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      BuildGrid(window, static_cast<const ProgressWindowStart*>(create->lpCreateParams)->scaleCount);
      return 0;
    }
    case WM_SIZE:
      ResizeGrid();
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      windowRunning.store(false);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

void RegisterProgressClass(HMODULE module) {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = &ProgressWindowProc;
  wc.hInstance = module;
  wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNSHADOW + 1);
  wc.lpszClassName = windowClassName;
  wc.hIconSm = LoadIconW(module, MAKEINTRESOURCEW(IDI_BRONTELIX));
  RegisterClassExW(&wc);  // fails harmlessly once the class exists
}

HWND CreateProgressWindow(HMODULE module, ProgressWindowStart* start) {
  int height = ProgressWindowHeight(start->scaleCount);
  RECT desktop;
  GetWindowRect(GetDesktopWindow(), &desktop);
  int x = desktop.right / 2 - 347;
  int y = desktop.bottom / 2 - height / 2 - 50;
  HWND window = CreateWindowExW(0, windowClassName, windowTitle, WS_OVERLAPPEDWINDOW, x, y,
                                kWindowWidth, height, nullptr, nullptr, module, start);
  if (!window) return nullptr;
  progressWindow = window;
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  return window;
}

DWORD WINAPI ProgressWindowThread(LPVOID parameter) {
  auto* start = static_cast<ProgressWindowStart*>(parameter);
  HMODULE module = GetModuleHandleW(L"Brontelix.dll");
  wcsncpy(windowTitle, LoadMessage(IDS_WINDOW_TITLE), 99);
  windowTitle[99] = L'\0';
  wcscpy(windowClassName, L"DATAGRIDTEST");
  RegisterProgressClass(module);
  HWND window = CreateProgressWindow(module, start);
  if (!window) {
    // No window will ever clear it, and later batches must be able to show theirs.
    windowRunning.store(false);
    SetEvent(start->ready);
    return 1;
  }
  start->window = window;
  for (int i = 0; i < start->scaleCount; ++i) AddScaleRow(start->scales[i], start->registerCount);
  RefreshGrid();
  // Every row exists before the batch starts its workers, so no outcome is written into a row
  // that is not there yet.
  SetEvent(start->ready);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // A WM_DESTROY sent by the batch does not destroy the windows: do it, so the grid unregisters
  // and the registry does not fill up over many batches.
  if (IsWindow(window)) DestroyWindow(window);
  return 1;
}

bool StartProgressWindow(ProgressWindowStart* start) {
  start->window = nullptr;
  start->ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!start->ready) return false;
  start->thread = CreateThread(nullptr, 0, &ProgressWindowThread, start, 0, nullptr);
  if (!start->thread) {
    CloseHandle(start->ready);
    start->ready = nullptr;
    return false;
  }
  return true;
}

void WaitForProgressRows(ProgressWindowStart* start) {
  HANDLE either[2] = {start->ready, start->thread};
  WaitForMultipleObjects(2, either, FALSE, INFINITE);
}

// When the window is still open, closes it after `closeSeconds` (returning early if the user
// closes it first) or, with -1, waits until the user closes it; then waits for the thread to end
// and releases the handles.
void FinishProgressWindow(ProgressWindowStart* start, int closeSeconds) {
  WaitForProgressRows(start);
  if (windowRunning.load() && start->window && closeSeconds != -1) {
    // The user may close the window during the pause; then nothing is left to close.
    DWORD ms = static_cast<DWORD>(closeSeconds) * 1000u;
    if (WaitForSingleObject(start->thread, ms) == WAIT_TIMEOUT)
      SendMessageW(start->window, WM_DESTROY, 0, 0);
  }
  WaitForSingleObject(start->thread, INFINITE);
  CloseHandle(start->thread);
  CloseHandle(start->ready);
  start->thread = nullptr;
  start->ready = nullptr;
}

}  // namespace

ProgressWindowGuard::ProgressWindowGuard(bool show, const _Scale* scales, int scaleCount,
                                         int registerCount) {
  if (!show || windowRunning.load()) return;
  start_.reset(new (std::nothrow) ProgressWindowStart);
  if (!start_) return;
  windowRunning.store(true);
  start_->scales = scales;
  start_->scaleCount = scaleCount;
  start_->registerCount = registerCount;
  if (!StartProgressWindow(start_.get())) {
    start_.reset();
    windowRunning.store(false);
  }
}

ProgressWindowGuard::~ProgressWindowGuard() {
  if (start_) FinishProgressWindow(start_.get(), closeSeconds_);
}

void ProgressWindowGuard::WaitForRows() {
  if (start_) WaitForProgressRows(start_.get());
}
