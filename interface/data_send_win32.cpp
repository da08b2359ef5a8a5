#include "interface/data_send_win32.h"

#include "files/items_file_win32.h"
#include "files/results_file_win32.h"
#include "files/scale_config_win32.h"
#include "interface/export_state_win32.h"

namespace {

// The arrays of one call, released in order on the way out, or on the way past an exception.
struct CallArrays {
  ScaleConfig config{};
  _Item* items = nullptr;
  WideChar* texts = nullptr;
  CallArrays() = default;
  CallArrays(const CallArrays&) = delete;
  CallArrays& operator=(const CallArrays&) = delete;
  ~CallArrays() { Release(); }
  void Release() {
    ReleaseScaleConfig(&config);
    ItemsRelease(items, texts);
    items = nullptr;
    texts = nullptr;
  }
};

// Sets *started just before the batch runs.
void SendFiles(ItemsBatchFn itemsSend, bool* started) {
  CallArrays arrays;
  arrays.config = ReadScaleConfig();
  if (arrays.config.scaleCount == 0) return;
  const int itemCount = ItemsFileRead(&arrays.items, &arrays.texts);
  if (itemCount == 0) return;
  *started = true;
  itemsSend(arrays.config.scales, arrays.config.scaleCount, arrays.items, itemCount,
            arrays.config.showWindow, arrays.config.closeTime);
  arrays.Release();
}

}  // namespace

char* SendDataFiles(ItemsBatchFn itemsSend) {
  // The results file is written within the batch it reports.
  ProcessLockGuard oneBatch(batchLock);
  bool started = false;
  try {
    SendFiles(itemsSend, &started);
  } catch (...) {
    // Nothing may reach the host; what a batch recorded stands.
  }
  if (!started) {
    ResultTextClear(resultText);
    ScaleOutcomesReset(0, 0);
  }
  ResultsFileWrite(resultText);
  return resultText;
}
