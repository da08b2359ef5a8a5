// The store's ledger, brontelixLedger.db in the data folder: an SQLite database of every run of
// `brontelix send` and, per scale (address and port), the register of each article code that the
// scale last accepted, with the run that sent it. All SQL takes its values as bound parameters.
#pragma once

#include <sqlite3.h>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include "core/records.h"
#include "tools/ledger_changes.h"

// One scale of a run: what the send did there and, when the scale counts as holding what it was
// sent (sent, every register accepted, none passed over), the registers to record.
struct LedgerScaleRun {
  std::string address;  // UTF-8; empty when the scale has none (then it is never recorded)
  int port = 0;
  int masterAddress = 0;
  int group = 0;
  int outcome = 0;  // BRONTELIX_OUTCOME_*
  int accepted = 0;
  int total = 0;
  int passedOver = 0;
  int milliseconds = 0;
  bool recorded = false;   // the registers below are now what the scale holds
  std::vector<int> sent;   // positions in LedgerRun::registers, stamped with this scale's stamps
};

struct LedgerRun {
  std::string started;  // "YYYY-MM-DDTHH:MM:SSZ"
  std::string ended;
  std::string kind;     // "full" or "changes"
  std::string result;   // the result text
  long long itemsSize = 0;
  std::string itemsHash;  // SHA-256 of the items file's bytes, hex
  const std::vector<_Register>* registers = nullptr;  // unstamped, as encode builds them
  std::vector<LedgerScaleRun> scales;                 // in the configuration's order
};

// What `holds` prints: one article of one scale.
struct HeldArticle {
  std::string address;
  int port = 0;
  int masterAddress = 0;
  int group = 0;
  std::string code;
  std::string registerData;  // the 130 bytes
  long long run = 0;
  std::string runStarted;
};

// What `history` prints: a run with its scales.
struct HistoryRun {
  long long id = 0;
  std::string started, ended, kind, result, itemsHash;
  long long itemsSize = 0;
  std::vector<LedgerScaleRun> scales;  // without registers
};

class Ledger {
 public:
  Ledger() = default;
  ~Ledger();
  Ledger(const Ledger&) = delete;
  Ledger& operator=(const Ledger&) = delete;

  enum Mode { kReadOnly, kWrite, kCreate };
  // Opens the ledger at `path` (UTF-8) and makes sure it is one of ours: kReadOnly and kWrite
  // need the file to exist, kCreate makes it when it does not. An empty file becomes a new
  // ledger unless read-only. False, with the reason in *error, when it cannot be opened or holds
  // anything but a ledger of this version; nothing is then changed.
  bool Open(const std::string& path, Mode mode, std::string* error);

  // What the ledger says the scale at `address`:`port` holds.
  bool Held(const std::string& address, int port, HeldRegisters* held, std::string* error);

  // The numbers of these bodies in the ledger, -1 for those it does not know.
  bool BodyIds(const std::vector<std::string>& bodies, std::vector<long long>* ids, std::string* error);

  // The run, its scales and the registers of the recorded scales, in one transaction: all of it
  // or, on any failure, nothing.
  bool Record(const LedgerRun& run, std::string* error);

  // What the scales hold, by address, port and code; `address` (empty: every scale) may carry
  // ":PORT"; `code` (empty: every code) is a number.
  bool Holds(const std::string& address, const std::string& code, std::vector<HeldArticle>* out,
             std::string* error);

  // The last `last` runs (0: every run), oldest first.
  bool History(int last, std::vector<HistoryRun>* out, std::string* error);

 private:
  bool Exec(const char* sql, std::string* error);
  bool Fail(const std::string& what, std::string* error);
  bool CheckOurs(bool mayCreate, std::string* error);
  // The registers table in memory, read once: every scale's rows point into it.
  bool LoadBodies(std::string* error);
  void ForgetBodies();
  // Every scale's rows, read in one pass on the first Held.
  bool LoadHolds(std::string* error);

  sqlite3* db_ = nullptr;
  bool bodiesLoaded_ = false;
  std::unordered_map<std::string, long long> idByBody_;
  std::unordered_set<long long> bodyIds_;
  bool holdsLoaded_ = false;
  std::unordered_map<std::string, HeldRegisters> holdsByScale_;  // by "address:port"
};

// The file name in the data folder.
extern const char kLedgerFileName[];
