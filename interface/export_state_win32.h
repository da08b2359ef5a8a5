// What the exports keep between calls. Process-wide because hosts hold on to it: the batch
// exports return a pointer to the result text, which stays valid until the next batch call, and
// the scales' outcomes of the last batch are read after it has returned.
#pragma once

#include "core/process_lock.h"
#include "core/records.h"
#include "core/result_text.h"

extern char resultText[kResultTextSize];
// Held by ItemsSend, RegistersSend and DataSend for their whole call: a batch started on another
// thread waits, so the outcomes, the rows and the result text belong to one batch at a time.
// ScaleRegistersSend and the outcome exports never take it.
extern ProcessLock batchLock;
// Taken by a batch's workers to record into resultText, the registers' status and the outcomes
// at once, and by the outcome exports to read them.
extern ProcessLock resultLock;

// Replaces the last batch's outcomes with `scaleCount` slots, each "not started" with `total`
// registers, and returns them (under resultLock). Null, and no outcomes, for no scales or when
// memory runs out.
_ScaleOutcome* ScaleOutcomesReset(int scaleCount, int total);

// The last batch's outcomes: their number, and a copy of one (false when out of range). Each
// takes resultLock.
int ScaleOutcomesCount();
bool ScaleOutcomesRead(int position, _ScaleOutcome* outcome);
