// ScaleRegistersSend: one scale, the host's registers stamped, filled and marked in place, the
// progress shown in the current grid's row `*index` when a window is open.
#include "include/brontelix.h"
#include "progress/progress_rows_win32.h"
#include "send/scale_send_win32.h"

int __stdcall ScaleRegistersSend(_Scale* scale, _Register* const registers, int registerCount, int* index) {
  try {
    RegisterBlock block{registers, registerCount > 0 ? registerCount : 0, true, nullptr};
    GridProgressRows rows;
    return SendToScale(&BindWirox, *scale, block, rows, index, nullptr);
  } catch (...) {
    return kSendFailed;  // nothing may reach the host as an exception
  }
}
