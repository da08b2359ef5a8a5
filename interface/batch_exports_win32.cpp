// ItemsSend and RegistersSend: a batch object over the host's arrays, run by the batch layer.
#include "batch/batch_win32.h"
#include "include/brontelix.h"
#include "interface/export_state_win32.h"
#include "progress/progress_rows_win32.h"

namespace {

char* Run(Batch& batch, int showWindow, int closeTime) {
  GridProgressRows rows;
  batch.sink = &rows;
  batch.resultText = resultText;
  batch.resultLock = &resultLock;
  RunBatch(batch, showWindow, closeTime);
  return resultText;
}

}  // namespace

extern "C" char* __stdcall ItemsSend(_Scale* scales, int scaleCount, _Item* items, int itemCount,
                                     int showWindow, int closeTime) {
  try {
    Batch batch;
    batch.scales = scales;
    batch.scaleCount = scaleCount;
    batch.items = items;
    batch.registerCount = itemCount;
    return Run(batch, showWindow, closeTime);
  } catch (...) {
    return resultText;  // nothing may reach the host as an exception
  }
}

extern "C" char* __stdcall RegistersSend(_Scale* scales, int scaleCount, _Register* registers,
                                         int registerCount, int showWindow, int closeTime) {
  try {
    Batch batch;
    batch.scales = scales;
    batch.scaleCount = scaleCount;
    batch.registers = registers;
    batch.registerCount = registerCount;
    return Run(batch, showWindow, closeTime);
  } catch (...) {
    return resultText;
  }
}
