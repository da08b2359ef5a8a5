#include "progress/progress_window_win32.h"

#include <cwchar>
#include <new>
#include "core/messages_win32.h"
#include "progress/grid_win32.h"
#include "progress/progress_rows_win32.h"
#include "progress/progress_summary_win32.h"
#include "progress/progress_tally.h"
#include "resources/resource_ids.h"

std::atomic<bool> windowRunning{false};
HWND progressWindow;

static_assert(sizeof(windowRunning) == 1, "windowRunning is one byte");

// What a batch keeps of the window thread it started. The rows come from `scales` when the
// window is made. `ready` is signalled once the thread has created its window and its rows
// (`window` then names the window) or has failed to; only this window is ever closed by this
// batch, never an older one that progressWindow may still name. The batch's sends report into
// the tally (`sink`), from which the window thread writes the counts into the rows and the
// summary line; outcomes go on to the rows at once.
struct ProgressWindowStart {
  ProgressWindowStart(const _Scale* scales, int scaleCount, int registerCount, ProgressSink* rows)
      : scales(scales),
        scaleCount(scaleCount < 0 ? 0 : scaleCount),
        registerCount(registerCount),
        tally(this->scaleCount, registerCount),
        sink(*rows, tally) {}
  const _Scale* scales;
  int scaleCount;
  int registerCount;
  ProgressTally tally;
  TallyingSink sink;
  HANDLE thread = nullptr;
  HANDLE ready = nullptr;
  HWND window = nullptr;
  // The window thread's own.
  HWND grid = nullptr;
  SummaryLine summary;
};

namespace {

// Sent by the batch once every send has ended.
const UINT kBatchEnded = WM_APP + 1;
// The counts reach the rows and the summary line at the pace of the grid's own repaints.
enum { kProgressTimer = 1, kProgressMilliseconds = 40 };

const int kRowsShownWhole = 30;
const int kMargin = 5;
const int kSummaryHeight = 20;  // the line under the grid

wchar_t windowClassName[100];
wchar_t windowTitle[100];

// The window is as wide as the columns, their grid's edges and, when the rows do not all show,
// the vertical bar need; as high as the rows that show whole and the summary line.
SIZE ProgressWindowSize(int scaleCount) {
  int bar = scaleCount > kRowsShownWhole ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  int gridEdges = 2 * GetSystemMetrics(SM_CXEDGE);
  RECT client = {0, 0, 2 * kMargin + gridEdges + ProgressColumnsWidth() + bar, 0};
  AdjustWindowRectEx(&client, WS_OVERLAPPEDWINDOW, FALSE, 0);
  int rows = scaleCount <= kRowsShownWhole ? 18 * scaleCount + 70 : 610;
  return {client.right - client.left, rows + kSummaryHeight + kMargin};
}

ProgressWindowStart* StartOf(HWND window) {
  return reinterpret_cast<ProgressWindowStart*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// The grid fills the client area above the summary line, which keeps to the bottom.
RECT SummaryPlace(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  return {kMargin, client.bottom - kMargin - kSummaryHeight, client.right - kMargin,
          client.bottom - kMargin};
}

void BuildWindow(HWND window, ProgressWindowStart* start) {
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(start));
  RECT line = SummaryPlace(window);
  CreateGrid(window, kMargin, kMargin, line.right, line.top - kMargin);
  start->grid = GridWindow();
  AddProgressColumns();
  LOGFONTW font = {};
  GetHeaderFont(font);
  font.lfWeight = FW_BOLD;
  SetHeaderFont(font);
  RefreshGrid();
  start->summary.Create(window, font);
  start->summary.Place(line);
  SetTimer(window, kProgressTimer, kProgressMilliseconds, nullptr);
}

// The workers only count what they send (TallyingSink): the counts are written into the rows
// here, so that no worker takes the grid's lock for every register.
void ShowSentCounts(ProgressWindowStart* start) {
  bool changed = false;
  for (int r = 0; r < start->scaleCount; ++r) {
    // Until the count stays put: a worker that ends meanwhile writes its final count itself,
    // and a count read before that must not be written after it.
    int sent;
    while (start->tally.TakeSentChange(r, sent)) {
      ShowSentText(r, sent, start->registerCount);
      changed = true;
    }
  }
  if (changed) RefreshGrid();
}

void ShowProgress(ProgressWindowStart* start) {
  ShowSentCounts(start);
  start->summary.Show(start->tally);
}

// The last counts, and the failed rows brought into view: a failure below the first screenful
// must not leave the window looking all green. Every failed row shows when they fit, else the
// first one does.
void OnBatchEnded(HWND window, ProgressWindowStart* start) {
  KillTimer(window, kProgressTimer);
  ShowProgress(start);
  if (!start->grid) return;
  ScrollRowIntoView(start->grid, start->tally.LastFailedRow());
  ScrollRowIntoView(start->grid, start->tally.FirstFailedRow());
}

LRESULT CALLBACK ProgressWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ProgressWindowStart* start = StartOf(window);
  switch (message) {
    case WM_CREATE: {
      auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      BuildWindow(window, static_cast<ProgressWindowStart*>(create->lpCreateParams));
      return 0;
    }
    case WM_SIZE:
      ResizeGrid();
      if (start) start->summary.Place(SummaryPlace(window));
      return 0;
    case WM_SETFOCUS:
      // The keys go to the grid, so that Home and End work without a click first.
      if (start && start->grid) SetFocus(start->grid);
      return 0;
    case WM_TIMER:
      if (wParam != kProgressTimer || !start) break;
      ShowProgress(start);
      return 0;
    case kBatchEnded:
      if (start) OnBatchEnded(window, start);
      return 0;
    case WM_DESTROY:
      KillTimer(window, kProgressTimer);
      PostQuitMessage(0);
      windowRunning.store(false);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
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
  SIZE size = ProgressWindowSize(start->scaleCount);
  RECT desktop;
  GetWindowRect(GetDesktopWindow(), &desktop);
  int x = desktop.right / 2 - size.cx / 2;
  int y = desktop.bottom / 2 - size.cy / 2 - 50;
  HWND window = CreateWindowExW(0, windowClassName, windowTitle, WS_OVERLAPPEDWINDOW, x, y,
                                size.cx, size.cy, nullptr, nullptr, module, start);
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
  start->summary.Show(start->tally);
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
  if (windowRunning.load() && start->window) PostMessageW(start->window, kBatchEnded, 0, 0);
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
                                         int registerCount, ProgressSink* rows)
    : rows_(rows) {
  if (!show || !rows || windowRunning.load()) return;
  start_.reset(new (std::nothrow) ProgressWindowStart(scales, scaleCount, registerCount, rows));
  if (!start_) return;
  windowRunning.store(true);
  if (!StartProgressWindow(start_.get())) {
    start_.reset();
    windowRunning.store(false);
  }
}

ProgressWindowGuard::~ProgressWindowGuard() {
  if (start_) FinishProgressWindow(start_.get(), closeSeconds_);
}

ProgressSink* ProgressWindowGuard::Sink() { return start_ ? &start_->sink : rows_; }

void ProgressWindowGuard::WaitForRows() {
  if (start_) WaitForProgressRows(start_.get());
}
