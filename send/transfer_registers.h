// The transfer loop of one per-scale send, over a table of link calls so that it is portable and
// testable without the link library: stamp, fill, send with one repeat, reconnect on a lost
// connection, pass over rejected registers.
#pragma once

#include <cstdint>
#include <vector>
#include "core/records.h"

// The two link-library calls the loop makes; `context` carries the bound library and LogsPath.
struct LinkCalls {
  void* context;
  int (*connect)(void* context, const char* ip, int port);
  int (*send)(void* context, int connection, const char* data);
};

// Where the registers come from and where acceptance goes. With `writeBack` (a host's direct
// call) the stamps and fills are written into `registers` and `status` is set there; otherwise the
// registers are only read, each send stamps a buffer of its own, and acceptance is recorded in
// `accepted` (one flag per register), so that many scales can share one array.
struct RegisterBlock {
  _Register* registers;
  int count;
  bool writeBack;
  std::vector<std::uint8_t>* accepted;
};

// What the loop needs to know of its scale.
struct TransferTarget {
  int masterAddress;
  int group;
  const char* ipText;  // narrowed address, as for the first connect
  int reconnectPort;
};

// Called after every accepted register with the new sent count.
struct TransferProgress {
  void* context;
  void (*accepted)(void* context, int sentCount);
};

// What the loop counted of its block.
struct TransferCounts {
  int accepted = 0;
  int passedOver = 0;  // refused by the scale for good (rejected, unknown), and left behind
};

// A register is sent again after at most this many successive successful reconnects; then the
// transfer fails rather than loop forever against a scale that drops every attempt.
enum { kMaxReconnectsPerRegister = 3 };

// Positions 0-1 get the first two characters of MasterAddress's "%02d" text, 4-5 those of Group's;
// then every NUL of the 130 bytes becomes "0".
void StampRegister(char* data, int masterAddress, int group);

// Returns 1 when the end of the block was reached, 0 when sending failed. `connection` may be
// replaced by a reconnect (with whatever value the reconnect gave). `counts` gets what was
// accepted and passed over up to the end or the failure.
int TransferRegisters(const LinkCalls& link, int* connection, const TransferTarget& target,
                      const RegisterBlock& block, const TransferProgress& progress,
                      TransferCounts* counts);
