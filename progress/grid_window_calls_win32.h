// The Win32 side of the model's window calls.
#pragma once

#include <windows.h>

// Installs the real window calls into the model; idempotent, cheap.
void InstallGridWindowCalls();

// Sends notification `code` about `grid` to `parent` (WM_COMMAND, identifier 0, the code in the
// high word), waiting until it has been handled. Never call it with GridLock held.
void NotifyGridParent(HWND parent, int code, HWND grid);
