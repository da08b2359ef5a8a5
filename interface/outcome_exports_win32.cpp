// ScaleOutcomeCount and ScaleOutcomeGet: what happened at each scale of the last batch.
#include <cstring>
#include "include/brontelix.h"
#include "interface/export_state_win32.h"

namespace {

// The size of the first version of the record; hosts built against it pass at least this.
const int kFirstOutcomeSize = 24;

}  // namespace

extern "C" int __stdcall ScaleOutcomeCount() {
  try {
    return ScaleOutcomesCount();
  } catch (...) {
    return 0;
  }
}

extern "C" int __stdcall ScaleOutcomeGet(int position, _ScaleOutcome* outcome) {
  try {
    if (!outcome || outcome->size < kFirstOutcomeSize) return 0;
    _ScaleOutcome found;
    if (!ScaleOutcomesRead(position, &found)) return 0;
    // The host's `size` stays; only what this version knows is written, never past `size`.
    std::memcpy(reinterpret_cast<char*>(outcome) + sizeof found.size,
                reinterpret_cast<const char*>(&found) + sizeof found.size,
                sizeof found - sizeof found.size);
    return 1;
  } catch (...) {
    return 0;
  }
}
