/*
 * Defines the variables through which a batch hands its scales and registers to its worker
 * threads.
 */
#include "interface/batch_state_win32.h"

_Scale* batchScales;
int batchScaleCount;
_Register* batchRegisters;
int batchRegisterCount;
char resultText[kResultTextSize];
ProcessLock resultLock;
std::atomic<bool> windowRunning{false};
HWND progressWindow;

static_assert(sizeof(windowRunning) == 1, "windowRunning is one byte");
