#include "progress/progress_rows_win32.h"

#include <cwchar>
#include "core/messages_win32.h"
#include "progress/grid_win32.h"
#include "resources/resource_ids.h"

namespace {

enum Column {
  kMasterAddressColumn,
  kIpColumn,
  kTxPortColumn,
  kRxPortColumn,
  kModelColumn,
  kRegistersColumn,
  kStatusColumn,
  kColumnCount
};

struct ColumnSpec {
  int messageId;
  int width;
};
const ColumnSpec kColumns[kColumnCount] = {
    {IDS_COLUMN_MASTER_ADDRESS, 110}, {IDS_COLUMN_SCALE_IP, 90}, {IDS_COLUMN_TX_PORT, 75},
    {IDS_COLUMN_RX_PORT, 110},        {IDS_COLUMN_MODEL, 100},   {IDS_COLUMN_REGISTERS, 100},
    {IDS_COLUMN_STATUS, 100},
};

// At most `limit` characters of `text`; a null text is empty.
void CopyCut(wchar_t* out, size_t size, const wchar_t* text, size_t limit) {
  size_t n = 0;
  if (text)
    while (n < limit && n + 1 < size && text[n]) {
      out[n] = text[n];
      ++n;
    }
  out[n] = L'\0';
}

void SentText(wchar_t* text, size_t size, int sentCount, int registerCount) {
  std::swprintf(text, size, L"%d / %d", sentCount, registerCount);
}

}  // namespace

void AddProgressColumns() {
  for (int c = 0; c < kColumnCount; ++c)
    SetColumn(c, LoadMessage(kColumns[c].messageId), kColumns[c].width);
}

int ProgressColumnsWidth() {
  int width = 0;
  for (const ColumnSpec& column : kColumns) width += column.width;
  return width;
}

void AddScaleRow(const _Scale& s, int registerCount) {
  wchar_t cells[kColumnCount][64];
  std::swprintf(cells[kMasterAddressColumn], 64, L"%02d", s.MasterAddress);
  CopyCut(cells[kIpColumn], 64, s.IpAddress, 15);
  std::swprintf(cells[kTxPortColumn], 64, L"%5d", s.TxPort);
  std::swprintf(cells[kRxPortColumn], 64, L"%5d", s.RxPort);
  CopyCut(cells[kModelColumn], 64, s.Model, 20);
  SentText(cells[kRegistersColumn], 64, 0, registerCount);
  cells[kStatusColumn][0] = L'\0';

  int r = GridRowCount();
  wchar_t label[32];
  std::swprintf(label, 32, L"Item%d", r);
  AddRow(label);
  for (int c = 0; c < kColumnCount; ++c) SetCellText(c, r, cells[c]);
}

void ShowSentText(int row, int sentCount, int registerCount) {
  wchar_t text[30];
  SentText(text, 30, sentCount, registerCount);
  SetCellText(kRegistersColumn, row, text);
}

void GridProgressRows::ShowSent(int row, int sentCount, int registerCount) {
  ShowSentText(row, sentCount, registerCount);
  RefreshGrid();
}

void GridProgressRows::ShowOutcome(int row, SendResult result) {
  const wchar_t* status = L"SEND_ERROR";
  COLORREF colour = kColorFailed;
  switch (result) {
    case kSendOk:
      status = L"OK";
      colour = kColorSent;
      break;
    case kSendNoLink:
      status = L"No wirox.dll";
      colour = kColorNoLink;
      break;
    case kSendConnectFailed:
      status = L"CONN_ERROR";
      break;
    case kSendFailed:
      break;
  }
  SetCellText(kStatusColumn, row, status);
  SetRowColor(row, colour);
  RefreshGrid();
}
