// What one simulated scale is: its address, its ports and the faults it injects, as written after
// --scale on the command line or handed to SimServer by a test.
//
//   IP:PORT[+PORT...][:OPTION[,OPTION...]]      e.g. 127.0.0.12:3000:nak=2,delay=50
//
// K counts registers per scale, 1-based, in the order they arrive; see ScaleBehaviour for when an
// arrival is a repeat of the same register rather than a new one.
#pragma once

#include <string>
#include <vector>

enum class FaultKind {
  Nak,      // nak=K      answer "refused" to the first attempt of register K
  Nak2,     // nak2=K     answer "refused" to the first two attempts of register K
  Reject,   // reject=K   answer "malformed" to register K
  Unknown,  // unknown=K  answer "unknown record" to register K
  Drop,     // drop=K     close the connection, without answer, on the first attempt of K
  DropAll,  // dropall=K  close the connection on every attempt of K
  Stall,    // stall=K    never answer any attempt of K
  StallOnce,  // stallonce=K  leave the first attempt of K unanswered, answer the next
  Slow,     // slow=K     answer register K kSlowAnswerMs late, still within the client's patience
};

// The extra wait of a slow answer: a third of the three seconds the product gives an answer.
enum { kSlowAnswerMs = 1000 };

// The random-fault mode: every fault kind but stall and dropall strikes each register with a
// chance of 1 in `odds`, and the whole scale refuses connections with a chance of 1 in
// `refusals`, all drawn from `seed`, so that one seed always plays the same scale.
struct RandomFaults {
  bool on = false;           // random=SEED
  unsigned seed = 0;
  int odds = 100;            // odds=N
  int refusals = 0;          // refusals=N; 0: the scale always listens
};

struct Fault {
  FaultKind kind;
  int registerNumber;  // K, from 1
};

struct ScaleSetup {
  std::string ip;               // dotted IPv4
  std::vector<int> ports;       // at least one; 0 takes any free port
  std::vector<Fault> faults;
  int delayMs = 0;              // delay=MS   wait MS before every answer
  int maxConnections = 0;       // conns=N    stop listening after N connections (0: never)
  RandomFaults random;
};

// Reads one scale text. On failure returns false and says why in `*error`.
bool ParseScaleSetup(const std::string& text, ScaleSetup* spec, std::string* error);

// The option lines of `scalesim --help`.
const char* ScaleOptionsHelp();
