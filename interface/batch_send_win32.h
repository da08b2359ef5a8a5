// The batch: one worker thread per scale, each running a per-scale send, with the progress
// window when asked, and the result text built from the workers' outcomes.
#pragma once

#include <windows.h>
#include "encoding/item_record.h"
#include "interface/records.h"

extern "C" {
char* __stdcall ItemsSend(_Scale* scales, int scaleCount, _Item* items, int itemCount, int showWindow,
                          int closeTime);
char* __stdcall RegistersSend(_Scale* scales, int scaleCount, _Register* registers, int registerCount,
                              int showWindow, int closeTime);
}

// Thread entry of a worker; `index` points to its scale's position. Returns 1 in every case.
DWORD WINAPI ScaleWorker(LPVOID index);
