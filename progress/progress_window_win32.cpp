#include "progress/progress_window_win32.h"

#include <cwchar>
#include <new>
#include "core/fixed_names.h"
#include "core/messages_win32.h"
#include "progress/grid_win32.h"
#include "progress/grid_layout_win32.h"
#include "progress/progress_rows.h"
#include "progress/progress_rows_win32.h"
#include "progress/progress_summary_win32.h"
#include "progress/progress_tally.h"
#include "progress/progress_window_shape.h"
#include "resources/resource_ids.h"

std::atomic<bool> windowRunning{false};
HWND progressWindow;

static_assert(sizeof(windowRunning) == 1, "windowRunning is one byte");

// What a batch keeps of the window thread it started. The rows come from `scales` when the
// window is made. `ready` is signalled once the thread has created its window and its rows
// (`window` then names the window) or has failed to; only this window is ever closed by this
// batch, never an older one that progressWindow may still name. The batch's sends report into
// the tally (`sink`) from the start, while the window is still being made; the window's tick
// writes what they counted into the rows and the summary line.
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

// Sent by the batch once every send has ended, when the window stays open after it.
const UINT kBatchEnded = WM_APP + 1;
// The window's one timer: each tick writes what the workers counted into the rows and the
// summary line, and repaints the grid once when anything in it changed.
enum { kProgressTimer = 1, kProgressMilliseconds = 40 };

wchar_t windowClassName[100];
wchar_t windowTitle[100];

SIZE OuterSize(int scaleCount) {
  ProgressWindowSize size = ProgressWindowSizeFor(
      scaleCount, ProgressColumnsWidth(),
      {GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CXEDGE)});
  RECT frame = {0, 0, size.clientWidth, 0};
  AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
  return {frame.right - frame.left, size.height};
}

ProgressWindowStart* StartOf(HWND window) {
  return reinterpret_cast<ProgressWindowStart*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

RECT ClientOf(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  return client;
}

RECT SummaryPlace(HWND window) {
  RECT client = ClientOf(window);
  return AsRect(SummaryLinePlace(client.right, client.bottom));
}

void BuildWindow(HWND window, ProgressWindowStart* start) {
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(start));
  RECT client = ClientOf(window);
  GridRect grid = ProgressGridPlace(client.right, client.bottom);
  // The grid's scroll bars and first paint follow at the window's first WM_SIZE.
  CreateGrid(window, grid.left, grid.top, grid.right, grid.bottom);
  start->grid = GridWindow();
  AddProgressColumns();
  LOGFONTW font = {};
  GetHeaderFont(font);
  font.lfWeight = FW_BOLD;
  SetHeaderFont(font);
  start->summary.Create(window, font);
  start->summary.Place(SummaryPlace(window));
  SetTimer(window, kProgressTimer, kProgressMilliseconds, nullptr);
}

// Writes what the workers counted since the last call into the rows: each changed count, and
// each outcome with its row's final count. True when a row changed.
bool WriteCountedProgress(ProgressWindowStart* start) {
  bool changed = false;
  for (int r = 0; r < start->scaleCount; ++r) {
    SendResult result;
    // The outcome before the count, so that the count of an ended row is its last.
    bool ended = start->tally.TakeOutcome(r, result);
    int sent;
    if (start->tally.TakeSentChange(r, sent)) {
      ShowSentText(r, sent, start->registerCount);
      changed = true;
    }
    if (ended) {
      ShowOutcomeText(r, result);
      changed = true;
    }
  }
  return changed;
}

// The tick: the counts into the rows and the summary line, and one repaint of the grid for them
// and for whatever other senders wrote into it.
void ShowChanges(ProgressWindowStart* start) {
  if (WriteCountedProgress(start)) MarkGridChanged(start->grid);
  if (start->grid) ShowMarkedChanges(start->grid);
  start->summary.Show(start->tally);
}

// The last counts, and the failed rows brought into view: a failure below the first screenful
// must not leave the window looking all green. Every failed row shows when they fit, else the
// first one does.
void OnBatchEnded(ProgressWindowStart* start) {
  ShowChanges(start);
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
      ShowChanges(start);
      return 0;
    case kBatchEnded:
      if (start) OnBatchEnded(start);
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
  SIZE size = OuterSize(start->scaleCount);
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
  HMODULE module = GetModuleHandleW(kLibraryFile);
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
  // With what the workers counted while the rows were made.
  WriteCountedProgress(start);
  RefreshGrid();
  start->summary.Show(start->tally);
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

// When the window is still open, closes it at once with 0, after `closeSeconds` (returning
// early if the user closes it first) or, with -1, when the user closes it, showing the batch's
// end meanwhile; then waits for the thread to end and releases the handles.
void FinishProgressWindow(ProgressWindowStart* start, int closeSeconds) {
  WaitForProgressRows(start);
  if (windowRunning.load() && start->window) {
    // A window closed at once is not given a last paint that nobody would see.
    if (closeSeconds != 0) PostMessageW(start->window, kBatchEnded, 0, 0);
    // The user may close the window during the pause; then nothing is left to close.
    DWORD ms = static_cast<DWORD>(closeSeconds) * 1000u;
    if (closeSeconds != -1 && WaitForSingleObject(start->thread, ms) == WAIT_TIMEOUT)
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
  // Only sends that write into the rows themselves need them first: those of a batch whose
  // tally got no memory and so holds no row.
  if (start_ && !start_->tally.Holds(0)) WaitForProgressRows(start_.get());
}
