#include "batch/batch_win32.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "core/narrow_text.h"
#include "core/result_text.h"
#include "core/scale_outcome.h"
#include "encoding/register_layouts.h"
#include "progress/progress_window_win32.h"
#include "send/scale_send_win32.h"

namespace {

// Workers need little stack; a small reservation keeps hundreds of them inside a 32-bit process.
const SIZE_T kWorkerStackReservation = 256 * 1024;
const int kMaxCloseSeconds = INT_MAX / 1000;

// What the workers of a batch share: the batch, the registers they send (the host's or those
// made of its items) and where they report (the window, when one is shown).
struct Sending {
  const Batch* batch;
  _Register* registers;
  ProgressSink* sink;
};

// What a worker thread is given: the sending and its scale's position, which is also its row.
struct Worker {
  const Sending* sending;
  int row;
};

// Called with the result lock held, or after every worker has ended. A scale whose address
// cannot name it is named by its position from 1 (the order of the host's array).
void RecordFailure(const Batch& batch, int rc, int row) {
  switch (FactsOfSendResult(rc).resultText) {
    case ResultTextEffect::kBecomesNoLink:
      ResultTextSetNoLink(batch.resultText);
      break;
    case ResultTextEffect::kNamesAddress: {
      std::unique_ptr<char[]> address = NarrowText(batch.scales[row].IpAddress);
      ResultTextAppendFailedScale(batch.resultText, address.get(), row + 1);
      break;
    }
    case ResultTextEffect::kNone:
      break;
  }
}

// Called with the result lock held.
void RecordOutcome(const Batch& batch, int row, SendResult rc, const TransferCounts& counts,
                   ULONGLONG startMs) {
  if (!batch.outcomes) return;
  _ScaleOutcome& slot = batch.outcomes[row];
  slot.outcome = FactsOfSendResult(rc).exportCode;
  slot.accepted = counts.accepted;
  slot.passedOver = counts.passedOver;
  slot.total = batch.registerCount;
  slot.milliseconds = static_cast<int>(GetTickCount64() - startMs);
}

DWORD WINAPI ScaleWorker(LPVOID parameter) {
  const ULONGLONG startMs = GetTickCount64();
  const Worker* worker = static_cast<const Worker*>(parameter);
  const Sending& sending = *worker->sending;
  const Batch& batch = *sending.batch;
  const _Scale& scale = batch.scales[worker->row];
  TransferCounts counts;
  bool shown = false;  // the row shows its outcome
  try {
    // The registers are shared read-only; this scale's acceptances are kept apart.
    std::vector<std::uint8_t> accepted(static_cast<size_t>(batch.registerCount), 0);
    RegisterBlock block{sending.registers, batch.registerCount, false, &accepted};
    SendResult rc = SendToScale(batch.bindLink, scale, block, *sending.sink, &worker->row, &counts);
    shown = true;
    ProcessLockGuard guard(*batch.resultLock);
    for (int k = 0; k < batch.registerCount; ++k)
      if (accepted[k]) sending.registers[k].status = 1;
    RecordFailure(batch, rc, worker->row);
    RecordOutcome(batch, worker->row, rc, counts, startMs);
  } catch (...) {
    // A row without its outcome would read as still sending, neither red nor counted as ended.
    if (!shown) {
      try {
        sending.sink->ShowOutcome(worker->row, kSendFailed);
      } catch (...) {
      }
    }
    ProcessLockGuard guard(*batch.resultLock);
    RecordFailure(batch, kSendFailed, worker->row);
    RecordOutcome(batch, worker->row, kSendFailed, counts, startMs);
  }
  return 1;
}

// A scale whose worker could not be started failed without being sent to.
// Its export slot keeps "not started" from the reset.
void RecordUnstarted(const Sending& sending, int row) {
  const SendResult reported = FactsOf(ScaleOutcome::kNotStarted).sendResult;
  sending.sink->ShowOutcome(row, reported);
  ProcessLockGuard guard(*sending.batch->resultLock);
  RecordFailure(*sending.batch, reported, row);
}

// Starts one worker per scale and waits for all of them.
void RunWorkers(const Sending& sending) {
  const Batch& batch = *sending.batch;
  std::vector<Worker> workers(static_cast<size_t>(batch.scaleCount));
  std::vector<HANDLE> handles;
  handles.reserve(workers.size());
  for (int i = 0; i < batch.scaleCount; ++i) {
    workers[i] = Worker{&sending, i};
    HANDLE h = CreateThread(nullptr, kWorkerStackReservation, &ScaleWorker, &workers[i],
                            STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (h)
      handles.push_back(h);
    else
      RecordUnstarted(sending, i);
  }
  // The platform waits for at most 64 handles at a time.
  for (size_t first = 0; first < handles.size(); first += MAXIMUM_WAIT_OBJECTS) {
    DWORD n = static_cast<DWORD>(std::min<size_t>(MAXIMUM_WAIT_OBJECTS, handles.size() - first));
    WaitForMultipleObjects(n, &handles[first], TRUE, INFINITE);
  }
  for (HANDLE h : handles) CloseHandle(h);
}

// The registers of an items batch, in the layout of the system's code page; null without memory.
std::unique_ptr<_Register[]> MakeRegisters(const _Item* items, int count) {
  RegisterLayout layout = LayoutForCodePage(GetACP());
  std::unique_ptr<_Register[]> registers(new (std::nothrow) _Register[static_cast<size_t>(count)]());
  if (registers)
    for (int k = 0; k < count; ++k) registers[k] = MakeRegister(layout, items[k]);
  return registers;
}

}  // namespace

void RunBatch(const Batch& batch, int showWindow, int closeTime) {
  ProgressWindowGuard window(showWindow != 0, batch.scales, batch.scaleCount, batch.registerCount,
                             batch.sink);

  ResultTextClear(batch.resultText);
  if (batch.scaleCount > 0 && batch.registerCount > 0) {
    std::unique_ptr<_Register[]> made;
    _Register* registers = batch.registers;
    if (batch.items) {
      made = MakeRegisters(batch.items, batch.registerCount);
      registers = made.get();
    }
    if (registers) {
      window.WaitForRows();
      // The sends report through the window, which counts them and shows them in the rows.
      RunWorkers(Sending{&batch, registers, window.Sink()});
    } else {
      // No memory for the registers: nothing was sent, so no scale may read as served.
      for (int i = 0; i < batch.scaleCount; ++i) RecordFailure(batch, kSendFailed, i);
    }
  }
  ResultTextFinish(batch.resultText);

  window.SetCloseSeconds(closeTime < -1 ? 0 : std::min(closeTime, kMaxCloseSeconds));
}
