/*
 * Ties a send to the ledger: what was sent, from which items file, and what each scale took. Begin
 * comes first and opens the ledger and reads the items; then SendChanges, or a full send made
 * elsewhere, does the sending; Finish records the run. When the ledger fails, a send of changes
 * stops before anything goes out, while a full send goes on unrecorded. needs_, run_.scales and
 * the report rows run in parallel, indexed by the scale's position in the configuration.
 */
#include "tools/ledger_send_win32.h"

#include <cstdio>
#include "encoding/register_layouts.h"
#include "files/items_file_win32.h"
#include "files/results_file_win32.h"
#include "files/scale_config_win32.h"
#include "tools/console_win32.h"
#include "tools/ledger_changes.h"
#include "tools/send_setup_win32.h"
#include "tools/sha256.h"
#include "tools/utf8_text.h"

namespace {

const wchar_t kLedgerFile[] = L".\\brontelixLedger.db";
const int kOutcomeSent = BRONTELIX_OUTCOME_SENT;

// Taken from the declaration, so the pointer keeps in step with the function's signature.
typedef decltype(&RegistersSend) RegistersSendFn;

// UTC with fixed-width fields, so the texts order as the times do.
std::string UtcNow() {
  SYSTEMTIME t;
  GetSystemTime(&t);
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02uZ", t.wYear, t.wMonth, t.wDay,
                t.wHour, t.wMinute, t.wSecond);
  return text;
}

std::wstring Wide(const std::string& utf8) {
  // MultiByteToWideChar fails on a length of 0, so an empty text is answered here. Below, the
  // first call only measures and the second converts.
  if (utf8.empty()) return L"";
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &out[0], n);
  return out;
}

// Strict on purpose of the ledger's use: with 9 of 10 accepted, or one passed over, it is not
// certain which articles the scale holds.
bool TakesEverything(const ScaleReportRow& row) {
  return row.outcome == kOutcomeSent && row.passedOver == 0 && row.accepted == row.total;
}

}  // namespace

LedgerSend::~LedgerSend() {
  // Still open when Finish returned early or was not reached.
  if (itemsHandle_ != INVALID_HANDLE_VALUE) CloseHandle(itemsHandle_);
  ReleaseScaleConfig(&config_);
}

// False means that nothing may be sent, with the reason in *error; it is returned only for a send
// of changes.
bool LedgerSend::Begin(bool changes, ScalesFileReading* reading, std::wstring* error) {
  changes_ = changes;
  run_.kind = changes ? "changes" : "full";
  // A full send does not start a ledger. Without the file active_ stays false and Finish has
  // nothing to do.
  if (!changes && !IsPlainFile(kLedgerFile)) return true;
  std::string why;
  if (!ledger_.Open(kLedgerFileName, changes ? Ledger::kCreate : Ledger::kWrite, &why)) {
    if (changes) {
      *error = Wide(why) + L": nothing sent (a full 'brontelix send' needs no ledger)";
      return false;
    }
    // Kept for Finish, which says once more after the sending that the ledger was not written.
    unusable_ = true;
    openError_ = why;
    WriteErrorLine(Wide(why) + L": this send will not be recorded in the ledger");
    return true;
  }
  if (!ReadItems(error)) {
    if (changes) return false;
    unusable_ = true;
    openError_ = "cannot read brontelixItems.txt for the ledger";
    return true;
  }
  // Comes before active_ is set, so a run stopped here is not recorded.
  if (changes && !ReadNeeds(reading, error)) return false;
  active_ = true;
  run_.started = UtcNow();
  return true;
}

// Expects registers_ to be filled by ReadItems. The bodies and their numbers are looked up once,
// and then each scale adds one entry to needs_, even an empty one, so that positions keep
// matching.
bool LedgerSend::ReadNeeds(ScalesFileReading* reading, std::wstring* error) {
  config_ = BuildScaleConfig(reading->Profile());
  const std::vector<std::string> bodies = RegisterBodies(registers_);
  std::vector<long long> bodyIds;
  std::string why;
  if (!ledger_.BodyIds(bodies, &bodyIds, &why)) {
    *error = Wide(why) + L": nothing sent";
    return false;
  }
  run_.scales.assign(static_cast<std::size_t>(config_.scaleCount), LedgerScaleRun());
  for (int i = 0; i < config_.scaleCount; ++i) {
    const _Scale& scale = config_.scales[i];
    LedgerScaleRun& s = run_.scales[static_cast<std::size_t>(i)];
    s.address = Utf8(scale.IpAddress);
    s.port = scale.RxPort;
    s.masterAddress = scale.MasterAddress;
    s.group = scale.Group;
    // A scale without an address has no place in the ledger: it needs everything (and fails as
    // it would in a plain send).
    HeldRegisters held;
    if (!s.address.empty() && !ledger_.Held(s.address, s.port, &held, &why)) {
      // A ledger that cannot be read says nothing sure about any scale.
      *error = Wide(why) + L": nothing sent";
      return false;
    }
    needs_.push_back(NeededRegisters(bodies, bodyIds, s.masterAddress, s.group, held));
  }
  return true;
}

bool LedgerSend::ReadItems(std::wstring* error) {
  // Held open for reading until the run is recorded: readers such as DataSend are welcome, a
  // writer is kept out, so the items recorded are the items sent.
  itemsHandle_ = CreateFileW(L".\\brontelixItems.txt", GENERIC_READ, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (itemsHandle_ == INVALID_HANDLE_VALUE) {
    *error = L"brontelixItems.txt cannot be opened: nothing sent";
    return false;
  }
  // The file is read twice: here through the open handle for size and hash, then by ItemsFileRead
  // for the items. The handle shares reading, which lets the second reader in.
  Sha256 hash;
  char chunk[65536];
  DWORD got = 0;
  long long size = 0;
  while (ReadFile(itemsHandle_, chunk, sizeof chunk, &got, nullptr) && got > 0) {
    hash.Add(chunk, got);
    size += got;
  }
  run_.itemsSize = size;
  run_.itemsHash = hash.HexDigest();
  _Item* items = nullptr;
  WideChar* texts = nullptr;
  const int count = ItemsFileRead(&items, &texts);
  const RegisterLayout layout = LayoutForCodePage(GetACP());
  registers_.clear();
  // The registers are built before ItemsRelease, after which items and texts may no longer be
  // used. Positions in registers_ are what needs_ and `sent` refer to.
  for (int k = 0; k < count; ++k) registers_.push_back(MakeRegister(layout, items[k]));
  ItemsRelease(items, texts);
  // A pointer to the member, not a copy: registers_ must stay unchanged until the run is recorded.
  run_.registers = &registers_;
  return true;
}

// Sends one batch per group, fills a row per scale and writes one result text for them together.
// Needs a successful Begin for changes, which sets config_, registers_ and needs_.
std::string LedgerSend::SendChanges(const DataSendBinding& binding, std::vector<ScaleReportRow>* rows) {
  rows->clear();
  const RegistersSendFn registersSend = reinterpret_cast<RegistersSendFn>(
      reinterpret_cast<void (*)()>(GetProcAddress(binding.module, "RegistersSend")));
  if (config_.scaleCount == 0 || registers_.empty() || !registersSend || !binding.outcomeGet) {
    // As DataSend: nothing sent leaves an empty result text.
    run_.scales.clear();
    ResultsFileWrite("");
    return std::string();
  }
  // Made for all scales up front, because those that need nothing are in no group and no batch
  // fills their rows.
  rows->assign(static_cast<std::size_t>(config_.scaleCount), ScaleReportRow());
  for (std::size_t i = 0; i < rows->size(); ++i) (*rows)[i].address = run_.scales[i].address;
  std::vector<std::string> texts;
  for (const SendGroup& group : GroupByNeeds(needs_)) {
    std::vector<_Scale> scales;
    for (int i : group.scales) scales.push_back(config_.scales[i]);
    std::vector<_Register> registers;
    for (int k : group.registers) registers.push_back(registers_[static_cast<std::size_t>(k)]);
    const char* text = registersSend(scales.data(), static_cast<int>(scales.size()), registers.data(),
                                     static_cast<int>(registers.size()), config_.showWindow,
                                     config_.closeTime);
    texts.push_back(text ? text : "");
    // Read straight after its batch and matched by place: outcomes[k] belongs to the scale at
    // group.scales[k] of the configuration. For a group of scales 0 and 2, the second outcome goes
    // to row 2.
    const std::vector<_ScaleOutcome> outcomes = ReadScaleOutcomes(binding);
    for (std::size_t k = 0; k < group.scales.size(); ++k) {
      const std::size_t at = static_cast<std::size_t>(group.scales[k]);
      ScaleReportRow& row = (*rows)[at];
      // Set before the outcome is known; Finish clears it again unless the scale took everything.
      run_.scales[at].sent = group.registers;
      row.total = static_cast<int>(registers.size());
      if (k >= outcomes.size()) continue;  // unknown: not started, and never recorded
      row.outcome = outcomes[k].outcome;
      row.accepted = outcomes[k].accepted;
      row.total = outcomes[k].total;
      row.passedOver = outcomes[k].passedOver;
      row.milliseconds = outcomes[k].milliseconds;
    }
  }
  // Nothing to send is a success.
  for (std::size_t i = 0; i < rows->size(); ++i)
    if (needs_[i].empty()) (*rows)[i].outcome = kOutcomeSent;
  // When no scale needed anything there are no batches, and the text is "OK".
  const std::string result = CombinedResultText(texts);
  ResultsFileWrite(result.c_str());
  return result;
}

// False means that the ledger misses a send; the scales' own failures do not show in it. `sent`
// matters only when the ledger was unusable from the start.
bool LedgerSend::Finish(const std::string& result, const std::vector<ScaleReportRow>& rows,
                        bool sent) {
  if (unusable_) {
    if (!sent) return true;  // nothing sent, so nothing the ledger misses
    WriteErrorLine(L"the scales were sent to, but the ledger was not written: " + Wide(openError_));
    return false;
  }
  if (!active_) return true;
  run_.ended = UtcNow();
  run_.result = result;
  // For changes ReadNeeds and SendChanges have already filled the scales; here they are built from
  // the configuration.
  if (!changes_) {
    // A plain send: DataSend sent every register to every scale, positions as in the configuration.
    ScaleConfig config = ReadScaleConfig();
    run_.scales.assign(rows.size(), LedgerScaleRun());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      LedgerScaleRun& s = run_.scales[i];
      // A row without a scale in the configuration keeps an empty address.
      if (static_cast<int>(i) < config.scaleCount) {
        s.address = Utf8(config.scales[i].IpAddress);
        s.port = config.scales[i].RxPort;
        s.masterAddress = config.scales[i].MasterAddress;
        s.group = config.scales[i].Group;
      }
      // Every position from 0 up, as nothing was left out.
      for (std::size_t k = 0; k < registers_.size(); ++k) s.sent.push_back(static_cast<int>(k));
    }
    ReleaseScaleConfig(&config);
  }
  for (std::size_t i = 0; i < rows.size() && i < run_.scales.size(); ++i) {
    LedgerScaleRun& s = run_.scales[i];
    const ScaleReportRow& row = rows[i];
    s.outcome = row.outcome;
    s.accepted = row.accepted;
    s.total = row.total;
    s.passedOver = row.passedOver;
    s.milliseconds = row.milliseconds;
    // The total must also match what was meant to go: 10 of 10 accepted is not recorded when 12
    // registers were listed. A scale that needed nothing has an empty list.
    s.recorded = TakesEverything(row) && row.total == static_cast<int>(s.sent.size());
    // An emptied list keeps registers of doubtful arrival from being handed to Record as sent.
    if (!s.recorded) s.sent.clear();
  }
  std::string why;
  const bool ok = ledger_.Record(run_, &why);
  // Closed only after Record, so the items file cannot change before its hash is stored. The
  // handle is then reset to keep the destructor from closing it twice.
  if (itemsHandle_ != INVALID_HANDLE_VALUE) CloseHandle(itemsHandle_);
  itemsHandle_ = INVALID_HANDLE_VALUE;
  if (ok) return true;
  WriteErrorLine(L"the scales were sent to, but the ledger was not written (" + Wide(why) +
                 L"): the next 'brontelix send --changes' sends those articles again");
  return false;
}
