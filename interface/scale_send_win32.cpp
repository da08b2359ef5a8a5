/*
 * Runs one complete exchange with a scale and mirrors its progress and outcome in the grid.
 * SendToScale hands Connect and Send to TransferRegisters as function pointers, and both get the
 * link and log path back from an untyped LinkContext. The connection number goes in by pointer, so
 * the close acts on whatever value the transfer leaves there. Once the link is bound, each return
 * path calls Release first.
 */
#include "interface/scale_send_win32.h"

#include <cwchar>
#include <cstring>
#include "interface/batch_state_win32.h"
#include "interface/narrow_text.h"
#include "interface/scale_link_win32.h"
#include "progress/grid_win32.h"

namespace {

const int kLinkTimeoutSeconds = 3;  // the constant every link call carries
const DWORD kPauseBeforeCloseMs = 500;
const int kProgressColumn = 5;
const int kStatusColumn = 6;

struct LinkContext {
  ScaleLink* link;
  const wchar_t* logsPath;
};

int Connect(void* context, const char* ip, int port) {
  auto* c = static_cast<LinkContext*>(context);
  return c->link->ClientConnectEx2(ip, port, c->logsPath, kLinkTimeoutSeconds);
}

int Send(void* context, int connection, const char* data) {
  auto* c = static_cast<LinkContext*>(context);
  return c->link->SendRegisterEx2(connection, data, kRegisterDataSize, c->logsPath, kLinkTimeoutSeconds);
}

// Rereads the index on every call; null becomes -1, which the grid's range check rejects, so the
// cell and colour writes do nothing.
int Row(const int* index) { return index ? *index : -1; }

void ShowProgress(void* context, int sentCount) {
  const int* index = static_cast<const int*>(context);
  wchar_t text[30];
  // The total is the shared batchRegisterCount, not this block's own count: 3 sent of 120 reads "3
  // / 120".
  std::swprintf(text, 30, L"%d / %d", sentCount, batchRegisterCount);
  SetCellText(kProgressColumn, Row(index), text);
  RefreshGrid();
}

int Finish(const int* index, const wchar_t* status, COLORREF colour, int result) {
  SetCellText(kStatusColumn, Row(index), status);
  SetRowColor(Row(index), colour);
  RefreshGrid();
  return result;
}

}  // namespace

int SendToScale(const _Scale* scale, const RegisterBlock& block, const int* index) {
  ScaleLink link;
  if (link.bindStatus != Bound) return Finish(index, L"No wirox.dll", kColorNoLink, kSendNoLink);

  // The address as the link library takes it: narrowed, at most 19 characters.
  char ipText[20];
  {
    std::unique_ptr<char[]> narrow = NarrowText(scale->IpAddress);
    // strncpy adds no terminator when the source has 19 or more characters, so the last byte is
    // set by hand.
    std::strncpy(ipText, narrow.get(), sizeof ipText - 1);
    ipText[sizeof ipText - 1] = '\0';
  }

  LinkContext context{&link, scale->LogsPath};
  int connection = Connect(&context, ipText, scale->RxPort);
  // Zero counts as a failure too; with no connection to close, only the link is released.
  if (connection <= 0) {
    link.Release();
    return Finish(index, L"CONN_ERROR", kColorFailed, kSendConnectFailed);
  }

  // Reconnects use the port the first connect proved.
  TransferTarget target{scale->MasterAddress, scale->Group, ipText, scale->RxPort};
  LinkCalls calls{&context, &Connect, &Send};
  TransferProgress progress{const_cast<int*>(index), &ShowProgress};
  int result = TransferRegisters(calls, &connection, target, block, progress);

  Sleep(kPauseBeforeCloseMs);
  link.ClientCloseEx2(connection, scale->LogsPath);
  link.Release();
  if (result == 1) return Finish(index, L"OK", kColorSent, kSendOk);
  return Finish(index, L"SEND_ERROR", kColorFailed, kSendFailed);
}

int __stdcall ScaleRegistersSend(_Scale* scale, _Register* const registers, int registerCount, int* index) {
  try {
    // A negative count becomes an empty block: -5 gives 0.
    RegisterBlock block{registers, registerCount > 0 ? registerCount : 0, true, nullptr};
    return SendToScale(scale, block, index);
  } catch (...) {
    return kSendFailed;  // nothing may reach the host as an exception
  }
}
