// ScaleRegistersSend: one scale, the host's registers stamped, filled and marked in place, the
// progress shown in the current grid's row `*index` when a window is open. It never waits for a
// batch: it shares neither the result text nor the outcomes.
#include "include/brontelix.h"
#include "progress/progress_rows_win32.h"
#include "send/scale_send_win32.h"

int __stdcall ScaleRegistersSend(_Scale* scale, _Register* const registers, int registerCount, int* index) {
  try {
    GridProgressRows rows;
    const int row = index ? *index : -1;
    // Nothing to connect to, or nothing to send from: failed without touching the link library.
    if (!scale) {
      rows.ShowOutcome(row, kSendConnectFailed);
      return kSendConnectFailed;
    }
    if (!registers && registerCount > 0) {
      rows.ShowOutcome(row, kSendFailed);
      return kSendFailed;
    }
    RegisterBlock block{registers, registerCount > 0 ? registerCount : 0, true, nullptr};
    return SendToScale(&BindWirox, *scale, block, rows, index, nullptr);
  } catch (...) {
    return kSendFailed;  // nothing may reach the host as an exception
  }
}
