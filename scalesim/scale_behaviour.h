// How one simulated scale answers the registers that reach it, faults included. Pure logic, so
// the counting rules are tested without sockets.
//
// Counting: an arrival is a repeat of the previous register when that one was left unresolved
// (refused, dropped or stalled) and the bytes are the same; otherwise it is the next register.
// So a client that repeats after a refusal, or reconnects after a drop and sends the same bytes
// again, is counted once, while a client that gave up and moved on is not mistaken for a repeat.
// The count is per scale, over all its connections.
#pragma once

#include <string>
#include <vector>

#include "scalesim/scale_setup.h"

enum class Verdict { Accept, Refuse, Malformed, Unknown, Drop, Stall };

struct Arrival {
  int registerNumber;  // K of this arrival; 0 for a malformed one, which is not counted
  int attempt;         // 1 for the first arrival of register K, 2 for its first repeat, ...
  Verdict verdict;
  int lateMs;          // how much later than usual the answer goes (slow=K)
};

// The faults the random mode draws for register K, in the order of FaultKind.
std::vector<FaultKind> DrawnFaults(const RandomFaults& random, int registerNumber);

// Whether a scale in the random mode refuses every connection.
bool RefusesConnections(const RandomFaults& random);

class ScaleBehaviour {
 public:
  explicit ScaleBehaviour(std::vector<Fault> faults, RandomFaults random = {})
      : faults_(std::move(faults)), random_(random) {}

  // Decides about one Store request. Bytes that are not exactly one register are Malformed.
  // When several faults name the same register, the first in this order wins:
  // stall, stallonce, dropall, drop, nak2, nak, reject, unknown; slow delays whichever answer.
  Arrival OnRegister(const std::string& bytes);

  int Counted() const { return counted_; }
  // Registers counted whose last attempt was answered for good: accepted, malformed or unknown.
  // A client that served every register of its block leaves this at the block's size.
  int Resolved() const { return counted_ - (unresolved_ ? 1 : 0); }

 private:
  bool Has(FaultKind kind, int registerNumber) const;

  std::vector<Fault> faults_;
  RandomFaults random_;
  std::vector<FaultKind> drawn_;  // the random faults of register `counted_`
  int counted_ = 0;        // registers counted so far
  bool unresolved_ = false;
  std::string previous_;   // bytes of register `counted_` while it is unresolved
  int attempts_ = 0;       // arrivals of register `counted_`
};
