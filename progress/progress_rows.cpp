/*
 * Turns a scale's record and the results of its send into the wide texts and colours that the grid
 * rows show, without touching a window. Numbers pass through a narrow printf buffer and are then
 * widened, while strings are copied up to a character limit. Both helpers end their output with a
 * zero and cut what does not fit.
 */
#include "progress/progress_rows.h"

#include <cstdarg>
#include <cstdio>
#include "resources/resource_ids.h"

// The entries follow the order of ProgressColumn, since the same index picks a column's title,
// width and cell; the widths add up to 685.
const ProgressColumnSpec kProgressColumns[kProgressColumnCount] = {
    {IDS_COLUMN_MASTER_ADDRESS, 110}, {IDS_COLUMN_SCALE_IP, 90}, {IDS_COLUMN_TX_PORT, 75},
    {IDS_COLUMN_RX_PORT, 110},        {IDS_COLUMN_MODEL, 100},   {IDS_COLUMN_REGISTERS, 100},
    {IDS_COLUMN_STATUS, 100},
};

namespace {

// Numbers formatted as printf does; the digits and spaces are the same in wide text.
void FormatNumbers(WideChar* out, std::size_t size, const char* format, ...) {
  char narrow[kCellTextSize];
  va_list values;
  va_start(values, format);
  std::vsnprintf(narrow, sizeof narrow, format, values);
  va_end(values);
  // The loop ends at the zero that closes narrow or one short of size, which leaves room for the
  // terminator.
  std::size_t n = 0;
  for (; narrow[n] && n + 1 < size; ++n) out[n] = static_cast<unsigned char>(narrow[n]);
  out[n] = 0;
}

// At most `limit` characters of `text`; a null text is empty.
void FirstCharacters(WideChar* out, std::size_t size, const WideChar* text, std::size_t limit) {
  // The limit is tested before text[n] is read, so a field filled to its limit without a
  // terminator is not read beyond it.
  std::size_t n = 0;
  if (text)
    while (n < limit && n + 1 < size && text[n]) {
      out[n] = text[n];
      ++n;
    }
  out[n] = 0;
}

const WideChar kOk[] = BX_W("OK");
const WideChar kNoLink[] = BX_W("No wirox.dll");
const WideChar kConnectFailed[] = BX_W("CONN_ERROR");
const WideChar kSendFailedText[] = BX_W("SEND_ERROR");

}  // namespace

int ProgressColumnsWidth() {
  int width = 0;
  for (const ProgressColumnSpec& column : kProgressColumns) width += column.width;
  return width;
}

ScaleRowTexts ScaleRowTextsOf(const _Scale& scale, int registerCount) {
  ScaleRowTexts row;
  FormatNumbers(row.cells[kMasterAddressColumn], kCellTextSize, "%02d", scale.MasterAddress);
  FirstCharacters(row.cells[kIpColumn], kCellTextSize, scale.IpAddress, 15);
  FormatNumbers(row.cells[kTxPortColumn], kCellTextSize, "%5d", scale.TxPort);
  FormatNumbers(row.cells[kRxPortColumn], kCellTextSize, "%5d", scale.RxPort);
  FirstCharacters(row.cells[kModelColumn], kCellTextSize, scale.Model, 20);
  FormatNumbers(row.cells[kRegistersColumn], kCellTextSize, "%d / %d", 0, registerCount);
  row.cells[kStatusColumn][0] = 0;
  return row;
}

SentText SentTextOf(int sentCount, int registerCount) {
  SentText sent;
  FormatNumbers(sent.text, sizeof sent.text / sizeof sent.text[0], "%d / %d", sentCount,
                registerCount);
  return sent;
}

OutcomeLook OutcomeLookOf(SendResult result) {
  switch (result) {
    case kSendOk:
      return {kOk, kColorSent};
    case kSendNoLink:
      return {kNoLink, kColorNoLink};
    case kSendConnectFailed:
      return {kConnectFailed, kColorFailed};
    case kSendFailed:
      break;
  }
  // kSendFailed and any value the switch does not list end up here.
  return {kSendFailedText, kColorFailed};
}
