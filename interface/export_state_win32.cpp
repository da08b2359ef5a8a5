/*
 * Holds the result text and the last batch's outcomes, replaced as a whole by ScaleOutcomesReset
 * and read through functions that take the same lock.
 */
#include "interface/export_state_win32.h"

#include <memory>
#include <new>

#include "core/scale_outcome.h"

char resultText[kResultTextSize];
ProcessLock resultLock;
ProcessLock batchLock;

namespace {

std::unique_ptr<_ScaleOutcome[]> outcomes;
int outcomeCount;

}  // namespace

_ScaleOutcome* ScaleOutcomesReset(int scaleCount, int total) {
  ProcessLockGuard guard(resultLock);
  outcomes.reset();
  // Stays 0 until the new array exists, so after a failed allocation each read is refused.
  outcomeCount = 0;
  if (scaleCount <= 0) return nullptr;
  outcomes.reset(new (std::nothrow) _ScaleOutcome[static_cast<size_t>(scaleCount)]);
  if (!outcomes) return nullptr;
  outcomeCount = scaleCount;
  const int notStarted = FactsOf(ScaleOutcome::kNotStarted).exportCode;
  for (int i = 0; i < scaleCount; ++i)
    outcomes[i] = _ScaleOutcome{sizeof(_ScaleOutcome), notStarted, 0, 0, total > 0 ? total : 0, 0};
  return outcomes.get();
}

int ScaleOutcomesCount() {
  ProcessLockGuard guard(resultLock);
  return outcomeCount;
}

bool ScaleOutcomesRead(int position, _ScaleOutcome* outcome) {
  ProcessLockGuard guard(resultLock);
  // Checked under the lock that also covers the copy, so a reset cannot free the array in between.
  if (position < 0 || position >= outcomeCount) return false;
  *outcome = outcomes[position];
  return true;
}
