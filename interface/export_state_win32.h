// What the exports keep between calls. Process-wide because hosts hold on to it: the batch
// exports return a pointer to the result text, which stays valid until the next batch call.
#pragma once

#include "core/process_lock_win32.h"
#include "core/result_text.h"

extern char resultText[kResultTextSize];
// Taken by a batch's workers to record into resultText (and the registers' status) at once.
extern ProcessLock resultLock;
