// The batch over a link library the test binds itself, in this process: the result text, the
// registers' statuses and each row's outcome, with every scale's link scripted by its address.
#include "batch/batch_win32.h"

#include <gtest/gtest.h>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/result_text.h"

namespace {

// What each address does: "ok", "refuse" (the connect), "fail" (every send after the first is
// refused twice), "reject1" (register 1 is passed over).
std::map<std::string, std::string> behaviour;
// Held by the connect and send stubs, since the batch may call them from several workers at once.
// Even their lookups need it: operator[] on either map inserts an entry when the key is absent.
std::mutex linkMutex;
std::map<int, std::string> connections;  // handle -> address
// Starts at 1 because ScriptConnect returns 0 for a refused connection. It keeps counting from
// test to test, so no handle is reused.
int nextConnection = 1;

// An address without a script gets an empty behaviour, which matches no special case, so it
// connects and accepts every register.
int __cdecl ScriptConnect(const char* ip, int, const wchar_t*, int) {
  std::lock_guard<std::mutex> lock(linkMutex);
  if (behaviour[ip] == "refuse") return 0;
  connections[nextConnection] = ip;
  return nextConnection++;
}

int __cdecl ScriptClose(int, const wchar_t*) { return 1; }

// Finds the address through the handle ScriptConnect gave out, then answers by script: 1 accepts
// the register, 0 refuses it and -2 passes it over.
int __cdecl ScriptSend(int connection, const char* data, int, const wchar_t*, int) {
  std::string what;
  {
    std::lock_guard<std::mutex> lock(linkMutex);
    what = behaviour[connections[connection]];
  }
  // BatchRun::Run writes eight x's and then the number, so index 8 is its digit: '0', '1' or '2'
  // for the three registers.
  const char k = data[8];  // the registers carry their number here
  if (what == "fail" && k != '0') return 0;
  if (what == "reject1" && k == '1') return -2;
  return 1;
}

LinkBindStatus BindScript(LinkLibrary* link) {
  *link = LinkLibrary{};
  link->ClientConnectEx2 = &ScriptConnect;
  link->ClientCloseEx2 = &ScriptClose;
  link->SendRegisterEx2 = &ScriptSend;
  return kLinkBound;
}

LinkBindStatus BindNothing(LinkLibrary* link) {
  *link = LinkLibrary{};
  return kLinkLibraryMissing;
}

// As when memory runs out inside a scale's send.
LinkBindStatus BindThrowing(LinkLibrary*) { throw std::bad_alloc(); }

// Keeps what the batch reports for each row. The callbacks may come from different workers, so
// both take the mutex.
struct RecordingSink : ProgressSink {
  std::mutex mutex;
  std::map<int, int> outcomes;  // row -> result
  std::map<int, int> sent;      // row -> last sent count
  void ShowSent(int row, int sentCount, int registerCount) override {
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(registerCount, 3);
    sent[row] = sentCount;
  }
  void ShowOutcome(int row, SendResult result) override {
    std::lock_guard<std::mutex> lock(mutex);
    // Checked before storing, because the assignment below would hide a second outcome for the
    // same row.
    EXPECT_EQ(outcomes.count(row), 0u) << "row " << row << " ends once";
    outcomes[row] = result;
  }
};

// Returns a set because failed scales may be listed in any order. Empty text gives an empty set,
// and a final ';' adds no part.
std::set<std::string> Split(const std::string& text) {
  std::set<std::string> parts;
  std::istringstream in(text);
  std::string part;
  while (std::getline(in, part, ';')) parts.insert(part);
  return parts;
}

struct Scales {
  std::vector<std::wstring> ips;
  std::vector<_Scale> records;
  explicit Scales(const std::vector<const wchar_t*>& addresses) {
    for (const wchar_t* a : addresses) ips.push_back(a);
    // Runs only after ips is complete: each record points into its string, and a growing vector
    // could move the strings. For the same reason the object must outlive the batch that uses it.
    for (std::wstring& ip : ips) records.push_back(_Scale{1, &ip[0], 3001, 3000, nullptr, nullptr, nullptr, 2, nullptr});
  }
};

// Owns everything the Batch points to except the scales, and keeps it for the checks after the
// run.
struct BatchRun {
  char resultText[kResultTextSize] = {};
  ProcessLock lock;
  RecordingSink sink;
  std::vector<_Register> registers = std::vector<_Register>(3);
  std::vector<_ScaleOutcome> outcomes;

  void Run(Scales& scales, LinkBinder bind) {
    for (size_t k = 0; k < registers.size(); ++k) {
      // Clears the status too, so a 1 seen afterwards was set by this run.
      std::memset(&registers[k], 0, sizeof registers[k]);
      std::snprintf(registers[k].data, sizeof registers[k].data, "xxxxxxxx%d", static_cast<int>(k));
    }
    Batch batch;
    batch.scales = scales.records.data();
    batch.scaleCount = static_cast<int>(scales.records.size());
    batch.registers = registers.data();
    batch.registerCount = static_cast<int>(registers.size());
    batch.sink = &sink;
    batch.bindLink = bind;
    batch.resultText = resultText;
    batch.resultLock = &lock;
    // The -1 values mark slots the batch has not written; the test without registers relies on
    // them.
    outcomes.assign(scales.records.size(), _ScaleOutcome{24, -1, -1, -1, -1, -1});
    batch.outcomes = outcomes.data();
    RunBatch(batch, 0, 0);
  }
};

TEST(RunBatch, RecordsEveryScalesOutcomeInTheResultTextTheStatusesAndItsRow) {
  behaviour = {{"10.0.0.1", "ok"}, {"10.0.0.2", "refuse"}, {"10.0.0.3", "fail"}, {"10.0.0.4", "reject1"}};
  Scales scales({L"10.0.0.1", L"10.0.0.2", L"10.0.0.3", L"10.0.0.4"});
  BatchRun run;
  run.Run(scales, &BindScript);
  EXPECT_EQ(Split(run.resultText), (std::set<std::string>{"10.0.0.2", "10.0.0.3"})) << run.resultText;
  // Register 1 is refused by the third scale and passed over by the fourth, yet ends with 1: one
  // accepting scale is enough.
  for (const _Register& r : run.registers) EXPECT_EQ(r.status, 1);
  EXPECT_EQ(run.sink.outcomes, (std::map<int, int>{{0, kSendOk}, {1, kSendConnectFailed}, {2, kSendFailed}, {3, kSendOk}}));
  // Row 1 never connected, so it has no count. Row 2 stops after register 0, and row 3 reaches 2
  // because a passed-over register is not counted as sent.
  EXPECT_EQ(run.sink.sent, (std::map<int, int>{{0, 3}, {2, 1}, {3, 2}}));

  struct Expected {
    int outcome, accepted, passedOver;
    bool paused;  // connected, so the send waited before its close
  } expected[] = {
      {BRONTELIX_OUTCOME_SENT, 3, 0, true},
      {BRONTELIX_OUTCOME_CONNECT_FAILED, 0, 0, false},
      {BRONTELIX_OUTCOME_SEND_FAILED, 1, 0, true},
      {BRONTELIX_OUTCOME_SENT, 2, 1, true},
  };
  for (int i = 0; i < 4; ++i) {
    const _ScaleOutcome& got = run.outcomes[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(got.size, 24) << "the batch leaves the size alone";
    EXPECT_EQ(got.outcome, expected[i].outcome);
    EXPECT_EQ(got.accepted, expected[i].accepted);
    EXPECT_EQ(got.passedOver, expected[i].passedOver);
    EXPECT_EQ(got.total, 3);
    // The pause is 500 ms; 450 leaves some slack for timer rounding.
    if (expected[i].paused)
      EXPECT_GE(got.milliseconds, 450);
    else
      EXPECT_LT(got.milliseconds, 450);
  }
}

TEST(RunBatch, ARegisterNoScaleAcceptedKeepsItsStatus) {
  behaviour = {{"10.0.0.5", "reject1"}, {"10.0.0.6", "reject1"}};
  Scales scales({L"10.0.0.5", L"10.0.0.6"});
  BatchRun run;
  run.Run(scales, &BindScript);
  // Passing a register over is not a failure, so neither address is listed even though register 1
  // reached no scale.
  EXPECT_STREQ(run.resultText, "OK");
  EXPECT_EQ(run.registers[0].status, 1);
  EXPECT_EQ(run.registers[1].status, 0);
  EXPECT_EQ(run.registers[2].status, 1);
}

TEST(RunBatch, ALinkLibraryThatCannotBeBoundMakesTheWholeTextNoWirox) {
  Scales scales({L"10.0.0.7", L"10.0.0.8"});
  BatchRun run;
  // No script is needed, as BindNothing supplies no functions to call. The fixed text replaces the
  // list of addresses.
  run.Run(scales, &BindNothing);
  EXPECT_STREQ(run.resultText, "No wirox.dll");
  EXPECT_EQ(run.sink.outcomes, (std::map<int, int>{{0, kSendNoLink}, {1, kSendNoLink}}));
  for (const _ScaleOutcome& o : run.outcomes) EXPECT_EQ(o.outcome, BRONTELIX_OUTCOME_NO_LINK);
}

TEST(RunBatch, AScaleWhoseSendThrowsEndsItsRowAsFailed) {
  Scales scales({L"10.0.0.10", L"10.0.0.11"});
  BatchRun run;
  // The exception must stay within its own scale: RunBatch still returns, and both rows get an
  // outcome.
  run.Run(scales, &BindThrowing);
  EXPECT_EQ(Split(run.resultText), (std::set<std::string>{"10.0.0.10", "10.0.0.11"})) << run.resultText;
  // Without its outcome a row would read as still sending: not red, not counted as finished.
  EXPECT_EQ(run.sink.outcomes, (std::map<int, int>{{0, kSendFailed}, {1, kSendFailed}}));
  for (const _ScaleOutcome& o : run.outcomes) EXPECT_EQ(o.outcome, BRONTELIX_OUTCOME_SEND_FAILED);
}

TEST(RunBatch, WithoutRegistersNoWorkerRunsAndTheSlotsKeepWhatTheyHeld) {
  Scales scales({L"10.0.0.9"});
  BatchRun run;
  // Run takes its count from this vector, so the batch gets a registerCount of 0.
  run.registers.clear();
  run.Run(scales, &BindScript);
  EXPECT_STREQ(run.resultText, "OK");
  EXPECT_EQ(run.outcomes[0].outcome, -1);
  EXPECT_TRUE(run.sink.outcomes.empty());
}

}  // namespace
