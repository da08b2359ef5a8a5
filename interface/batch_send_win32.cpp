/*
 * Sends one array of registers to many scales at once and returns a shared text that reports the
 * failures. Both exports go through RunBatch, which puts the arrays in the process-wide batch
 * variables, opens the progress window if wanted, gets the registers ready and has RunWorkers
 * start the threads. Each ScaleWorker finds its scale by position, sends, then merges its result
 * under resultLock. The text is finished after the last worker has ended, so the shared arrays
 * must live until then.
 */
#include "interface/batch_send_win32.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "encoding/register_layouts.h"
#include "interface/batch_state_win32.h"
#include "interface/narrow_text.h"
#include "interface/scale_send_win32.h"
#include "progress/grid_win32.h"
#include "progress/progress_window_win32.h"

namespace {

// Workers need little stack; a small reservation keeps hundreds of them inside a 32-bit process.
const SIZE_T kWorkerStackReservation = 256 * 1024;
// The largest number of seconds that still fits an int as milliseconds: 2147483 gives 2147483000,
// under the limit of 2147483647.
const int kMaxCloseSeconds = INT_MAX / 1000;

// Callers hold resultLock while workers may be running, because they share the text. kSendOk
// leaves the text alone, kSendNoLink is recorded without an address, and any other code adds the
// scale's address.
void RecordFailure(int rc, const _Scale& scale) {
  if (rc == kSendNoLink) {
    ResultTextSetNoLink(resultText);
  } else if (rc != kSendOk) {
    std::unique_ptr<char[]> address = NarrowText(scale.IpAddress);
    ResultTextAppendFailure(resultText, address.get());
  }
}

// A scale whose worker could not be started failed without being sent to.
void RecordUnstarted(int i) {
  SetCellText(6, i, L"CONN_ERROR");
  SetRowColor(i, kColorFailed);
  RefreshGrid();
  ProcessLockGuard guard(resultLock);
  RecordFailure(kSendConnectFailed, batchScales[i]);
}

// Starts one worker per scale and waits for all of them.
void RunWorkers(int scaleCount) {
  // Sized once and never grown, since each thread is given a pointer to its element; the wait
  // below keeps the vector alive until they end.
  std::vector<int> indexes(static_cast<size_t>(scaleCount));
  std::vector<HANDLE> handles;
  // With the room reserved, push_back cannot throw while started threads still point into indexes.
  handles.reserve(static_cast<size_t>(scaleCount));
  for (int i = 0; i < scaleCount; ++i) {
    indexes[i] = i;
    HANDLE h = CreateThread(nullptr, kWorkerStackReservation, &ScaleWorker, &indexes[i],
                            STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (h)
      handles.push_back(h);
    else
      RecordUnstarted(i);
  }
  // The platform waits for at most 64 handles at a time.
  for (size_t first = 0; first < handles.size(); first += MAXIMUM_WAIT_OBJECTS) {
    // With 150 handles the groups are 64, 64 and 22; waiting for them in turn still lasts until
    // the slowest worker ends.
    DWORD n = static_cast<DWORD>(std::min<size_t>(MAXIMUM_WAIT_OBJECTS, handles.size() - first));
    WaitForMultipleObjects(n, &handles[first], TRUE, INFINITE);
  }
  for (HANDLE h : handles) CloseHandle(h);
}

// Steps common to both exports; `makeRegisters` fills batchRegisters (or leaves the host's).
template <typename MakeRegisters>
char* RunBatch(_Scale* scales, int scaleCount, int registerCount, int showWindow, int closeTime,
               MakeRegisters makeRegisters) {
  // Set before any worker starts, as workers read these without a lock.
  batchRegisterCount = registerCount;
  batchScaleCount = scaleCount;
  batchScales = scales;

  ProgressWindowStart window;
  bool started = false;
  // A batch that finds a window already running goes on without its own: started stays false, so
  // the wait for rows and the closing step are skipped.
  if (showWindow != 0 && !windowRunning.load()) {
    windowRunning.store(true);
    started = StartProgressWindow(&window);
    if (!started) windowRunning.store(false);
  }

  ResultTextClear(resultText);
  if (scaleCount > 0 && registerCount > 0) {
    if (makeRegisters()) {
      RefreshGrid();
      if (started) WaitForProgressRows(&window);
      RunWorkers(scaleCount);
    } else {
      // No memory for the registers: nothing was sent, so no scale may read as served.
      for (int i = 0; i < scaleCount; ++i) RecordFailure(kSendFailed, scales[i]);
    }
  }
  ResultTextFinish(resultText);

  if (started) {
    // -1 passes unchanged, -5 becomes 0 and 5000000 is cut to 2147483.
    int seconds = closeTime < -1 ? 0 : (closeTime > kMaxCloseSeconds ? kMaxCloseSeconds : closeTime);
    FinishProgressWindow(&window, seconds);
  }
  return resultText;
}

}  // namespace

DWORD WINAPI ScaleWorker(LPVOID index) {
  const int* position = static_cast<const int*>(index);
  int i = *position;
  try {
    // The registers are shared read-only; this scale's acceptances are kept apart.
    std::vector<std::uint8_t> accepted(static_cast<size_t>(batchRegisterCount), 0);
    RegisterBlock block{batchRegisters, batchRegisterCount, false, &accepted};
    int rc = SendToScale(&batchScales[i], block, position);
    ProcessLockGuard guard(resultLock);
    // Registers accepted before a send failed are marked too. Only 1 is written, so one scale's
    // refusal never undoes another's acceptance.
    for (int k = 0; k < batchRegisterCount; ++k)
      if (accepted[k]) batchRegisters[k].status = 1;
    RecordFailure(rc, batchScales[i]);
  } catch (...) {
    ProcessLockGuard guard(resultLock);
    RecordFailure(kSendFailed, batchScales[i]);
  }
  return 1;
}

extern "C" char* __stdcall ItemsSend(_Scale* scales, int scaleCount, _Item* items, int itemCount,
                                     int showWindow, int closeTime) {
  try {
    RegisterLayout layout = LayoutForCodePage(GetACP());
    // Declared outside the lambda so the registers outlive the workers that RunBatch waits for.
    // The status marks are freed with them and do not reach the host.
    std::unique_ptr<_Register[]> registers;
    char* result = RunBatch(scales, scaleCount, itemCount, showWindow, closeTime, [&]() -> bool {
      registers.reset(new (std::nothrow) _Register[static_cast<size_t>(itemCount)]());
      if (!registers) return false;
      for (int k = 0; k < itemCount; ++k) registers[k] = MakeRegister(layout, items[k]);
      batchRegisters = registers.get();
      return true;
    });
    return result;
  } catch (...) {
    return resultText;
  }
}

extern "C" char* __stdcall RegistersSend(_Scale* scales, int scaleCount, _Register* registers,
                                         int registerCount, int showWindow, int closeTime) {
  try {
    // Workers mark status in the host's own array, which must stay valid until the call returns.
    batchRegisters = registers;
    return RunBatch(scales, scaleCount, registerCount, showWindow, closeTime, [] { return true; });
  } catch (...) {
    return resultText;
  }
}
