#include "interface/export_state_win32.h"

char resultText[kResultTextSize];
ProcessLock resultLock;
