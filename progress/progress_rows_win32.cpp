/*
 * Writes the progress texts and colours into the current grid through its column, row and cell
 * calls. ShowSentText and ShowOutcomeText only store, so a caller can change many rows and repaint
 * once; the GridProgressRows methods wrap them and refresh after each report.
 */
#include "progress/progress_rows_win32.h"

#include "core/messages_win32.h"
#include "progress/grid_win32.h"
#include "progress/progress_rows.h"

void AddProgressColumns() {
  for (int c = 0; c < kProgressColumnCount; ++c)
    SetColumn(c, LoadMessage(kProgressColumns[c].titleMessageId), kProgressColumns[c].width);
}

void AddScaleRow(const _Scale& scale, int registerCount) {
  ScaleRowTexts texts = ScaleRowTextsOf(scale, registerCount);
  // Read before AddRow, the count is the index the new row will have.
  int r = GridRowCount();
  // The row starts with column 0's text as its label.
  if (!AddRow(texts.cells[kMasterAddressColumn])) return;
  for (int c = kMasterAddressColumn + 1; c < kProgressColumnCount; ++c)
    SetCellText(c, r, texts.cells[c]);
}

void ShowSentText(int row, int sentCount, int registerCount) {
  SetCellText(kRegistersColumn, row, SentTextOf(sentCount, registerCount).text);
}

void ShowOutcomeText(int row, SendResult result) {
  OutcomeLook look = OutcomeLookOf(result);
  SetCellText(kStatusColumn, row, look.status);
  StoreRowColor(row, look.color);
}

void GridProgressRows::ShowSent(int row, int sentCount, int registerCount) {
  ShowSentText(row, sentCount, registerCount);
  RefreshGrid();
}

void GridProgressRows::ShowOutcome(int row, SendResult result) {
  ShowOutcomeText(row, result);
  RefreshGrid();
}
