// The progress window's rows as texts and colours: the seven columns, the texts a scale's row
// starts with, the registers-sent text, and the status text and colour of each outcome.
#pragma once

#include "core/progress_sink.h"
#include "core/records.h"
#include "core/wide_text.h"
#include "progress/grid_model.h"

enum ProgressColumn {
  kMasterAddressColumn,
  kIpColumn,
  kTxPortColumn,
  kRxPortColumn,
  kModelColumn,
  kRegistersColumn,
  kStatusColumn,
  kProgressColumnCount
};

struct ProgressColumnSpec {
  int titleMessageId;
  int width;
};
// In column order.
extern const ProgressColumnSpec kProgressColumns[kProgressColumnCount];
// The widths of the seven columns together.
int ProgressColumnsWidth();

// Row colours of the outcomes (0x00BBGGRR).
const GridColor kColorSent = 0x0000FF00;
const GridColor kColorNoLink = 0x00FF9B00;
const GridColor kColorFailed = 0x000000FF;

enum { kCellTextSize = 64 };

// The cells of a scale's row as it is added: the master address as two digits, the address cut
// to 15 characters, the ports right-aligned in five, the model cut to 20, 0 registers sent of
// `registerCount`, no status. A null text gives an empty cell.
struct ScaleRowTexts {
  WideChar cells[kProgressColumnCount][kCellTextSize];
};
ScaleRowTexts ScaleRowTextsOf(const _Scale& scale, int registerCount);

// "sentCount / registerCount", the registers cell.
struct SentText {
  WideChar text[32];
};
SentText SentTextOf(int sentCount, int registerCount);

// How a row shows the outcome of its send: the status cell's text and the row's colour.
struct OutcomeLook {
  const WideChar* status;
  GridColor color;
};
OutcomeLook OutcomeLookOf(SendResult result);
