#include "progress/progress_window_win32.h"

#include <cwchar>
#include "interface/batch_state_win32.h"
#include "interface/messages_win32.h"
#include "progress/grid_win32.h"
#include "resources/resource_ids.h"

namespace {

const int kWindowWidth = 695;
const int kRowsShownWhole = 30;

wchar_t windowClassName[100];
wchar_t windowTitle[100];

struct ColumnSpec {
  int messageId;
  int width;
};
const ColumnSpec kColumns[7] = {
    {IDS_COLUMN_MASTER_ADDRESS, 110}, {IDS_COLUMN_SCALE_IP, 90}, {IDS_COLUMN_TX_PORT, 75},
    {IDS_COLUMN_RX_PORT, 110},        {IDS_COLUMN_MODEL, 100},   {IDS_COLUMN_REGISTERS, 100},
    {IDS_COLUMN_STATUS, 100},
};

// At most `limit` characters of `text`; a null text is empty.
void CopyCut(wchar_t* out, size_t size, const wchar_t* text, size_t limit) {
  size_t n = 0;
  if (text)
    while (n < limit && n + 1 < size && text[n]) {
      out[n] = text[n];
      ++n;
    }
  out[n] = L'\0';
}

void AddScaleRow(const _Scale& s) {
  wchar_t cells[7][64];
  std::swprintf(cells[0], 64, L"%02d", s.MasterAddress);
  CopyCut(cells[1], 64, s.IpAddress, 15);
  std::swprintf(cells[2], 64, L"%5d", s.TxPort);
  std::swprintf(cells[3], 64, L"%5d", s.RxPort);
  CopyCut(cells[4], 64, s.Model, 20);
  std::swprintf(cells[5], 64, L"0 / %d", batchRegisterCount);
  cells[6][0] = L'\0';

  int r = GridRowCount();
  wchar_t label[32];
  std::swprintf(label, 32, L"Item%d", r);
  AddRow(label);
  for (int c = 0; c < 7; ++c) SetCellText(c, r, cells[c]);
}

void BuildGrid(HWND window) {
  CreateGrid(window, 5, 5, 980, ProgressGridBottom(batchScaleCount));
  for (int c = 0; c < 7; ++c) SetColumn(c, LoadMessage(kColumns[c].messageId), kColumns[c].width);
  LOGFONTW font;
  GetHeaderFont(font);
  font.lfWeight = FW_BOLD;
  SetHeaderFont(font);
  RefreshGrid();
}

}  // namespace

int ProgressWindowHeight(int scaleCount) {
  if (scaleCount < 0) scaleCount = 0;
  return scaleCount <= kRowsShownWhole ? 18 * scaleCount + 70 : 610;
}

int ProgressGridBottom(int scaleCount) {
  if (scaleCount < 0) scaleCount = 0;
  return scaleCount <= kRowsShownWhole ? 18 * scaleCount + 40 : 580;
}

LRESULT CALLBACK ProgressWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      BuildGrid(window);
      return 0;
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

int CreateProgressWindow(HMODULE module) {
  int height = ProgressWindowHeight(batchScaleCount);
  RECT desktop;
  GetWindowRect(GetDesktopWindow(), &desktop);
  int x = desktop.right / 2 - 347;
  int y = desktop.bottom / 2 - height / 2 - 50;
  HWND window = CreateWindowExW(0, windowClassName, windowTitle, WS_OVERLAPPEDWINDOW, x, y,
                                kWindowWidth, height, nullptr, nullptr, module, nullptr);
  if (!window) return 0;
  progressWindow = window;
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  return 1;
}

DWORD WINAPI ProgressWindowThread(LPVOID parameter) {
  auto* start = static_cast<ProgressWindowStart*>(parameter);
  HMODULE module = GetModuleHandleW(L"Brontelix.dll");
  wcsncpy(windowTitle, LoadMessage(IDS_WINDOW_TITLE), 99);
  windowTitle[99] = L'\0';
  wcscpy(windowClassName, L"DATAGRIDTEST");
  RegisterProgressClass(module);
  if (!CreateProgressWindow(module)) {
    // No window will ever clear it, and later batches must be able to show theirs.
    windowRunning.store(false);
    SetEvent(start->ready);
    return 1;
  }
  HWND window = progressWindow;
  start->window = window;
  for (int i = 0; i < batchScaleCount; ++i) AddScaleRow(batchScales[i]);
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
