// The progress window's rows: one per scale, its columns and texts, and the colour of its outcome.
// The rows live in the current grid, so a per-scale send with no window shown writes nowhere.
#pragma once

#include <windows.h>
#include "core/progress_sink.h"
#include "core/records.h"

// Row colours of the outcomes (0x00BBGGRR).
const COLORREF kColorSent = 0x0000FF00;
const COLORREF kColorNoLink = 0x00FF9B00;
const COLORREF kColorFailed = 0x000000FF;

// The grid's seven column titles and widths.
void AddProgressColumns();
// The widths of the seven columns together.
int ProgressColumnsWidth();

// Adds the row of `scale`, showing 0 of `registerCount` registers sent.
void AddScaleRow(const _Scale& scale, int registerCount);

// Writes "sentCount / registerCount" into the row's registers cell, without repainting.
void ShowSentText(int row, int sentCount, int registerCount);

// The sink that writes into the current grid: the sent count as "n / total", the outcome as its
// status text and row colour.
class GridProgressRows : public ProgressSink {
 public:
  void ShowSent(int row, int sentCount, int registerCount) override;
  void ShowOutcome(int row, SendResult result) override;
};
