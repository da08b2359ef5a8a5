// The progress window's rows in the current grid: its columns, one row per scale, the sent count
// and the outcome written into a row (texts and colours: progress_rows.h). The rows live in the
// current grid, so a per-scale send with no window shown writes nowhere.
#pragma once

#include "core/progress_sink.h"
#include "core/records.h"

// The grid's seven column titles and widths.
void AddProgressColumns();

// Adds the row of `scale`, showing 0 of `registerCount` registers sent.
void AddScaleRow(const _Scale& scale, int registerCount);

// Write into the row without repainting: "sentCount / registerCount" into its registers cell;
// the outcome's status text and the row's colour.
void ShowSentText(int row, int sentCount, int registerCount);
void ShowOutcomeText(int row, SendResult result);

// The sink that writes into the current grid and refreshes it: at once on the window's thread,
// at the window's next tick from any other.
class GridProgressRows : public ProgressSink {
 public:
  void ShowSent(int row, int sentCount, int registerCount) override;
  void ShowOutcome(int row, SendResult result) override;
};
