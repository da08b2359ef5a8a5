// The progress window: a top-level window on a thread of its own whose grid shows one row per
// scale of the batch, while the workers write their progress into it.
#pragma once

#include <windows.h>

// What a batch keeps of the window thread it started. `ready` is signalled once the thread has
// created its window and its rows (`window` then names the window) or has failed to; only this window is ever closed
// by this batch, never an older one that progressWindow may still name.
struct ProgressWindowStart {
  HANDLE thread = nullptr;
  HANDLE ready = nullptr;
  HWND window = nullptr;
};

// Starts the window thread; false when it could not be started (nothing is left running).
bool StartProgressWindow(ProgressWindowStart* start);

// Waits until the window thread has created its window and its rows, or has ended.
void WaitForProgressRows(ProgressWindowStart* start);

// Ends the batch's part in the window: when it is still open, closes it after `closeSeconds`
// (returning early if the user closes it first) or, with -1, waits until the user closes it;
// then waits for the thread to end and releases the handles.
void FinishProgressWindow(ProgressWindowStart* start, int closeSeconds);

// Thread entry; `parameter` is the batch's ProgressWindowStart. Exit code 1, always.
DWORD WINAPI ProgressWindowThread(LPVOID parameter);
void RegisterProgressClass(HMODULE module);
int CreateProgressWindow(HMODULE module);
LRESULT CALLBACK ProgressWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Window sizes for `scaleCount` rows: the window's height and the grid's bottom edge.
int ProgressWindowHeight(int scaleCount);
int ProgressGridBottom(int scaleCount);
