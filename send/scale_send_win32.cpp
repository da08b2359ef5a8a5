/*
 * Sends one block of registers to one scale over a connection of its own. SendToScale wraps the
 * bound entry points as the plain callbacks TransferRegisters expects; LinkContext and
 * ProgressContext pass through that loop as opaque pointers and bring back the table, LogsPath and
 * the sink. Both live on SendToScale's stack, so they hold only until it returns. Each return goes
 * through Finish, which gives the sink one outcome per send.
 */
#include "send/scale_send_win32.h"

#include <cstring>
#include "core/messages_win32.h"
#include "core/narrow_text.h"
#include "core/standard_error_win32.h"
#include "resources/resource_ids.h"

namespace {

const int kLinkTimeoutSeconds = 3;  // the constant every link call carries
const DWORD kPauseBeforeCloseMs = 500;

struct LinkContext {
  const LinkLibrary* link;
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

int Row(const int* row) { return row ? *row : -1; }

struct ProgressContext {
  ProgressSink* sink;
  const int* row;
  int registerCount;
};

// Passed-over registers are not counted as sent, but the total stays the block's size: 10
// registers with 2 passed over end at 8 of 10.
void ShowSentCount(void* context, int sentCount) {
  auto* c = static_cast<ProgressContext*>(context);
  c->sink->ShowSent(Row(c->row), sentCount, c->registerCount);
}

SendResult Finish(ProgressSink& sink, const int* row, SendResult result) {
  sink.ShowOutcome(Row(row), result);
  return result;
}

void Report(const Mensajes& messages, int messageId) {
  wchar_t buffer[kMessageBufferSize] = {};
  LoadMessageInto(messages, messageId, buffer);
  WriteStandardErrorLine(buffer);
}

}  // namespace

SendResult SendToScale(LinkBinder bind, const _Scale& scale, const RegisterBlock& block,
                       ProgressSink& sink, const int* row, TransferCounts* counts) {
  TransferCounts own;
  if (!counts) counts = &own;
  *counts = TransferCounts{};
  Mensajes messages;
  LinkLibrary link;
  switch (bind(&link)) {
    case kLinkBound:
      break;
    case kLinkLibraryMissing:
      Report(messages, IDS_LIBRARY_MISSING);
      return Finish(sink, row, kSendNoLink);
    case kLinkEntryPointMissing:
      Report(messages, IDS_ENTRY_POINT_MISSING);
      return Finish(sink, row, kSendNoLink);
  }

  // The address as the link library takes it: narrowed, at most 19 characters.
  char ipText[20];
  {
    std::unique_ptr<char[]> narrow = NarrowText(scale.IpAddress);
    // strncpy writes no terminator when the text has 19 or more characters, so the last byte is
    // set separately.
    std::strncpy(ipText, narrow.get(), sizeof ipText - 1);
    ipText[sizeof ipText - 1] = '\0';
  }

  LinkContext context{&link, scale.LogsPath};
  int connection = Connect(&context, ipText, scale.RxPort);
  if (connection <= 0) {
    ReleaseLinkLibrary(&link);
    return Finish(sink, row, kSendConnectFailed);
  }

  // Reconnects use the port the first connect proved.
  TransferTarget target{scale.MasterAddress, scale.Group, ipText, scale.RxPort};
  LinkCalls calls{&context, &Connect, &Send};
  ProgressContext progressContext{&sink, row, block.count};
  TransferProgress progress{&progressContext, &ShowSentCount};
  int result = TransferRegisters(calls, &connection, target, block, progress, counts);

  Sleep(kPauseBeforeCloseMs);
  // A reconnect may have replaced the connection, so this passes the latest value. It must precede
  // the release, because ClientCloseEx2 points into the library.
  link.ClientCloseEx2(connection, scale.LogsPath);
  ReleaseLinkLibrary(&link);
  // Result 1 means the block's end was reached, so a send that passed registers over still gives
  // kSendOk.
  return Finish(sink, row, result == 1 ? kSendOk : kSendFailed);
}
