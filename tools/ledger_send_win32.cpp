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

typedef decltype(&RegistersSend) RegistersSendFn;

std::string UtcNow() {
  SYSTEMTIME t;
  GetSystemTime(&t);
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02uZ", t.wYear, t.wMonth, t.wDay,
                t.wHour, t.wMinute, t.wSecond);
  return text;
}

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return L"";
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &out[0], n);
  return out;
}

bool TakesEverything(const ScaleReportRow& row) {
  return row.outcome == kOutcomeSent && row.passedOver == 0 && row.accepted == row.total;
}

}  // namespace

LedgerSend::~LedgerSend() {
  if (itemsHandle_ != INVALID_HANDLE_VALUE) CloseHandle(itemsHandle_);
}

bool LedgerSend::Begin(bool changes, std::wstring* error) {
  changes_ = changes;
  run_.kind = changes ? "changes" : "full";
  if (!changes && !IsPlainFile(kLedgerFile)) return true;
  std::string why;
  if (!ledger_.Open(kLedgerFileName, changes ? Ledger::kCreate : Ledger::kWrite, &why)) {
    if (changes) {
      *error = Wide(why) + L": nothing sent (a full 'brontelix send' needs no ledger)";
      return false;
    }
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
  active_ = true;
  run_.started = UtcNow();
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
  for (int k = 0; k < count; ++k) registers_.push_back(MakeRegister(layout, items[k]));
  ItemsRelease(items, texts);
  run_.registers = &registers_;
  return true;
}

std::string LedgerSend::SendChanges(const DataSendBinding& binding, std::vector<ScaleReportRow>* rows) {
  rows->clear();
  ScaleConfig config = ReadScaleConfig();
  const RegistersSendFn registersSend =
      reinterpret_cast<RegistersSendFn>(reinterpret_cast<void (*)()>(GetProcAddress(binding.module, "RegistersSend")));
  if (config.scaleCount == 0 || registers_.empty() || !registersSend || !binding.outcomeGet) {
    // As DataSend: nothing sent leaves an empty result text.
    ReleaseScaleConfig(&config);
    ResultsFileWrite("");
    return std::string();
  }
  std::vector<std::vector<int>> needs;
  run_.scales.assign(static_cast<std::size_t>(config.scaleCount), LedgerScaleRun());
  rows->assign(static_cast<std::size_t>(config.scaleCount), ScaleReportRow());
  bool readable = true;
  for (int i = 0; i < config.scaleCount; ++i) {
    const _Scale& scale = config.scales[i];
    LedgerScaleRun& s = run_.scales[i];
    s.address = Utf8(scale.IpAddress);
    s.port = scale.RxPort;
    s.masterAddress = scale.MasterAddress;
    s.group = scale.Group;
    (*rows)[i].address = s.address;
    HeldRegisters held;
    std::string why;
    if (!s.address.empty() && !ledger_.Held(s.address, s.port, &held, &why)) {
      WriteErrorLine(Wide(why));
      readable = false;
    }
    needs.push_back(NeededRegisters(registers_, s.masterAddress, s.group, held));
  }
  if (!readable) {
    // A ledger that cannot be read says nothing sure about any scale: send nothing.
    ReleaseScaleConfig(&config);
    ResultsFileWrite("");
    rows->clear();
    run_.scales.clear();
    return std::string();
  }
  std::vector<std::string> texts;
  for (const SendGroup& group : GroupByNeeds(needs)) {
    std::vector<_Scale> scales;
    for (int i : group.scales) scales.push_back(config.scales[i]);
    std::vector<_Register> registers;
    for (int k : group.registers) registers.push_back(registers_[static_cast<std::size_t>(k)]);
    const char* text = registersSend(scales.data(), static_cast<int>(scales.size()), registers.data(),
                                     static_cast<int>(registers.size()), config.showWindow,
                                     config.closeTime);
    texts.push_back(text ? text : "");
    const std::vector<_ScaleOutcome> outcomes = ReadScaleOutcomes(binding);
    for (std::size_t k = 0; k < group.scales.size(); ++k) {
      ScaleReportRow& row = (*rows)[static_cast<std::size_t>(group.scales[k])];
      run_.scales[static_cast<std::size_t>(group.scales[k])].sent = group.registers;
      row.total = static_cast<int>(registers.size());
      row.outcome = 0;
      if (k >= outcomes.size()) continue;
      row.outcome = outcomes[k].outcome;
      row.accepted = outcomes[k].accepted;
      row.total = outcomes[k].total;
      row.passedOver = outcomes[k].passedOver;
      row.milliseconds = outcomes[k].milliseconds;
    }
  }
  for (int i = 0; i < config.scaleCount; ++i)
    if (needs[static_cast<std::size_t>(i)].empty()) (*rows)[static_cast<std::size_t>(i)].outcome = kOutcomeSent;
  ReleaseScaleConfig(&config);
  const std::string result = CombinedResultText(texts);
  ResultsFileWrite(result.c_str());
  return result;
}

bool LedgerSend::Finish(const std::string& result, const std::vector<ScaleReportRow>& rows) {
  if (unusable_) {
    WriteErrorLine(L"the scales were sent to, but the ledger was not written: " + Wide(openError_));
    return false;
  }
  if (!active_) return true;
  run_.ended = UtcNow();
  run_.result = result;
  if (!changes_) {
    // A plain send: DataSend sent every register to every scale, positions as in the configuration.
    ScaleConfig config = ReadScaleConfig();
    run_.scales.assign(rows.size(), LedgerScaleRun());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      LedgerScaleRun& s = run_.scales[i];
      if (static_cast<int>(i) < config.scaleCount) {
        s.address = Utf8(config.scales[i].IpAddress);
        s.port = config.scales[i].RxPort;
        s.masterAddress = config.scales[i].MasterAddress;
        s.group = config.scales[i].Group;
      }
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
    s.recorded = TakesEverything(row) && row.total == static_cast<int>(s.sent.size());
    if (!s.recorded) s.sent.clear();
  }
  std::string why;
  const bool ok = ledger_.Record(run_, &why);
  if (itemsHandle_ != INVALID_HANDLE_VALUE) CloseHandle(itemsHandle_);
  itemsHandle_ = INVALID_HANDLE_VALUE;
  if (ok) return true;
  WriteErrorLine(L"the scales were sent to, but the ledger was not written (" + Wide(why) +
                 L"): the next 'brontelix send --changes' sends those articles again");
  return false;
}
