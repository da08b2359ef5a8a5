// The line under the progress grid that sums the batch up at a glance: scales finished of the
// total, how many failed and how many rows are red, registers sent of the total. Its texts come
// from the message table, in the language of the window's titles.
#pragma once

#include <windows.h>
#include "core/messages_win32.h"
#include "progress/progress_tally.h"

class SummaryLine {
 public:
  SummaryLine() = default;
  SummaryLine(const SummaryLine&) = delete;
  SummaryLine& operator=(const SummaryLine&) = delete;
  ~SummaryLine();

  // Makes the line a child of `parent`, written in a font made from `font`. Window thread only.
  void Create(HWND parent, const LOGFONTW& font);
  void Place(const RECT& place);
  // Shows the counts of `tally` now; the window text changes only when the line does.
  void Show(const ProgressTally& tally);

 private:
  HWND control_ = nullptr;
  HFONT font_ = nullptr;
  wchar_t plain_[kMessageBufferSize] = {};
  wchar_t withRed_[kMessageBufferSize] = {};
  WideString shown_;
};
