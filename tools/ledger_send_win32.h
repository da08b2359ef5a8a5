// The ledger's part of `brontelix send`, run inside the send so that whatever guards the send
// guards it too. Begin opens the ledger and reads the items once (and keeps writers out of the
// items file until the run is recorded); SendChanges sends each scale only what the ledger says
// it lacks; Finish records the run in one transaction.
#pragma once

#include <windows.h>
#include <string>
#include <vector>
#include "files/scale_config.h"
#include "tools/data_send_binding_win32.h"
#include "tools/ledger_store.h"
#include "tools/scale_report.h"
#include "tools/scales_file_reading_win32.h"

class LedgerSend {
 public:
  LedgerSend() = default;
  ~LedgerSend();
  LedgerSend(const LedgerSend&) = delete;
  LedgerSend& operator=(const LedgerSend&) = delete;

  // In the data folder, before the send. `changes`: the ledger is made when missing and read for
  // what every scale needs; false (with the reason in *error) means that nothing may be sent. Without `changes` a missing
  // ledger means nothing is recorded, and one that cannot be used is said on the error output
  // and makes Finish fail; the send goes ahead.
  // The configuration comes through `reading`, as the check read it.
  bool Begin(bool changes, ScalesFileReading* reading, std::wstring* error);

  // The send of only what changed, through RegistersSend, one batch per set of scales that need
  // the same registers. Writes brontelixResults.txt as DataSend would and returns the result
  // text; `rows` get every scale's outcome in the configuration's order (a scale that needed
  // nothing as sent, 0 / 0).
  std::string SendChanges(const DataSendBinding& binding, std::vector<ScaleReportRow>* rows);

  // Records the run (for a plain send: every scale whose row says it took every item); `sent`:
  // whether anything may have reached a scale. True when recorded or when there is no ledger to
  // record in; false, said on the error output, when the ledger could not be written.
  bool Finish(const std::string& result, const std::vector<ScaleReportRow>& rows, bool sent);

 private:
  bool ReadItems(std::wstring* error);
  bool ReadNeeds(ScalesFileReading* reading, std::wstring* error);
  bool changes_ = false;
  bool active_ = false;    // a ledger is open and this run is to be recorded
  bool unusable_ = false;  // a ledger is there but could not be opened
  std::string openError_;
  Ledger ledger_;
  HANDLE itemsHandle_ = INVALID_HANDLE_VALUE;
  std::vector<_Register> registers_;
  ScaleConfig config_{};                 // for a send of the changes
  std::vector<std::vector<int>> needs_;  // per scale of config_: positions in registers_
  LedgerRun run_;
};
