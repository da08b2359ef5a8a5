// What `brontelix ping` tells about each configured scale: whether the link library could connect
// to it, and how long that took; one line per scale for people, the same as CSV for programs.
#pragma once

#include <string>
#include <vector>

#include "tools/problems.h"

enum class PingOutcome { Reached, Refused, NoAnswer, NoSocket, NotTried };

struct PingRow {
  std::string address;  // UTF-8, as configured; empty when the scale has none
  int port = 0;
  PingOutcome outcome = PingOutcome::NotTried;
  int milliseconds = 0;  // the connect's time; 0 when not tried
};

// The outcome of a ClientConnectEx2 result: a handle above 0 reached the scale.
PingOutcome PingOutcomeOf(int connectResult);

// "reached", "refused", "no answer", "no socket", "not tried".
std::string PingOutcomeName(PingOutcome outcome);

// Address, port, outcome and seconds, without line end.
std::string PingLine(const PingRow& row);

// A header line and one row per scale, each ending in CR LF; `scale` counts from 1.
std::string PingCsv(const std::vector<PingRow>& rows);

// Whether the check found the address of scale `number` (1 and up) unusable: its section
// missing, or an error in its IpAddress or RxPort. Such a scale is named, not tried.
bool AddressRejected(const Problems& problems, int number);

// 0 when every scale was reached, else 1.
int PingExitCode(const std::vector<PingRow>& rows);
