/*
 * Takes a block through the link one register at a time, in order. Each result code is sorted into
 * four outcomes: accepted and passed over move on to the next register, a lost connection repeats
 * the same register on a new one, and a failure ends the whole transfer.
 */
#include "send/transfer_registers.h"

#include <cstdio>
#include <cstring>

#include "wirox/wirox_results.h"

namespace {

// First two characters of the "%02d" text of `value`, whatever its width.
void TwoDigits(int value, char* out) {
  char text[16];
  // 7 gives "07", 123 gives "12" and -5 gives "-5".
  std::snprintf(text, sizeof text, "%02d", value);
  out[0] = text[0];
  out[1] = text[1];
}

enum SendOutcome { kAccepted, kFailed, kConnectionLost, kPassedOver };

SendOutcome Classify(int r) {
  switch (r) {
    case WIROX_ACCEPTED: return kAccepted;
    case WIROX_REFUSED:
    case WIROX_TIMED_OUT: return kFailed;
    case WIROX_RESET:
    case WIROX_CLOSED_BY_PEER:
    case WIROX_NOT_WRITTEN: return kConnectionLost;
    default: return kPassedOver;  // malformed, unknown record and anything else
  }
}

}  // namespace

void StampRegister(char* data, int masterAddress, int group) {
  TwoDigits(masterAddress, data);
  TwoDigits(group, data + 4);
  for (int i = 0; i < kRegisterDataSize; ++i)
    if (data[i] == '\0') data[i] = '0';
}

int TransferRegisters(const LinkCalls& link, int* connection, const TransferTarget& target,
                      const RegisterBlock& block, const TransferProgress& progress,
                      TransferCounts* counts) {
  *counts = TransferCounts{};
  char own[kRegisterDataSize];
  for (int k = 0; k < block.count; ++k) {
    _Register& reg = block.registers[k];
    char* data = block.writeBack ? reg.data : own;
    // Counted per register: if every send loses the connection, the register goes out four times,
    // once at first and once after each of three reconnects, before the transfer fails.
    int reconnects = 0;
    for (;;) {
      if (!block.writeBack) std::memcpy(own, reg.data, kRegisterDataSize);
      StampRegister(data, target.masterAddress, target.group);
      int r = link.send(link.context, *connection, data);
      // The repeat's result replaces the first, so a second refusal or timeout ends the transfer,
      // while a reset here still leads to a reconnect.
      if (r == WIROX_REFUSED || r == WIROX_TIMED_OUT) r = link.send(link.context, *connection, data);
      SendOutcome outcome = Classify(r);
      if (outcome == kAccepted) {
        // Only 1 is ever written, so a scale that fails or passes over a register does not clear
        // another's acceptance.
        if (block.writeBack)
          reg.status = 1;
        else
          (*block.accepted)[k] = 1;
        ++counts->accepted;
        if (progress.accepted) progress.accepted(progress.context, counts->accepted);
        break;
      }
      if (outcome == kFailed) return 0;
      if (outcome == kPassedOver) {
        ++counts->passedOver;
        break;
      }
      // The connection is lost: one reconnect attempt; the old connection is not closed.
      if (reconnects == kMaxReconnectsPerRegister) return 0;
      ++reconnects;
      *connection = link.connect(link.context, target.ipText, target.reconnectPort);
      if (*connection <= 0) return 0;
    }
  }
  return 1;
}
