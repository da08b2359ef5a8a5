// ItemsSend and RegistersSend: a batch object over the host's arrays, run by the batch layer; and
// DataSend, which runs ItemsSend over its files.
#include "batch/batch_win32.h"
#include "interface/data_send_win32.h"
#include "include/brontelix.h"
#include "interface/export_state_win32.h"
#include "progress/progress_rows_win32.h"

namespace {

// `items` null: the host's `registers` are sent. Without a scale array nothing is sent and no
// scale can be named: the result text stays empty and no outcomes are left.
char* Run(_Scale* scales, int scaleCount, const _Item* items, _Register* registers, int count,
          int showWindow, int closeTime) {
  ProcessLockGuard oneBatch(batchLock);
  if (!scales && scaleCount > 0) {
    ResultTextClear(resultText);
    ScaleOutcomesReset(0, 0);
    return resultText;
  }
  try {
    GridProgressRows rows;
    Batch batch;
    batch.scales = scales;
    batch.scaleCount = scaleCount;
    batch.items = items;
    batch.registers = registers;
    batch.registerCount = count;
    batch.sink = &rows;
    batch.resultText = resultText;
    batch.resultLock = &resultLock;
    batch.outcomes = ScaleOutcomesReset(scaleCount, count);
    RunBatch(batch, showWindow, closeTime);
  } catch (...) {
    // Nothing may reach the host as an exception; what the batch recorded stands.
  }
  return resultText;
}

}  // namespace

extern "C" char* __stdcall ItemsSend(_Scale* scales, int scaleCount, _Item* items, int itemCount,
                                     int showWindow, int closeTime) {
  return Run(scales, scaleCount, items, nullptr, itemCount, showWindow, closeTime);
}

extern "C" char* __stdcall RegistersSend(_Scale* scales, int scaleCount, _Register* registers,
                                         int registerCount, int showWindow, int closeTime) {
  return Run(scales, scaleCount, nullptr, registers, registerCount, showWindow, closeTime);
}

extern "C" char* __cdecl DataSend() { return SendDataFiles(&ItemsSend); }
