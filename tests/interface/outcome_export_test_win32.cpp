// ScaleOutcomeCount and ScaleOutcomeGet of the real Brontelix.dll, after batches against
// simulated scales in this process: each scale's outcome and counts, the record's size rule,
// and that a batch replaces the outcomes of the one before. Addresses 127.0.12.0/24.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "include/brontelix.h"
#include "scalesim/sim_server.h"
#include "tests/support/scale_set_win32.h"
#include "tests/support/sim_start.h"
#include "tests/support/test_support_win32.h"

namespace {

typedef char*(__stdcall* RegistersSendFn)(_Scale*, int, _Register*, int, int, int);
typedef int(__stdcall* CountFn)();
typedef int(__stdcall* GetFn)(int, _ScaleOutcome*);

std::vector<_Register> Registers(int n) {
  std::vector<_Register> regs(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    std::memset(&regs[k], 0, sizeof regs[k]);
    std::snprintf(regs[k].data, sizeof regs[k].data, "xxAGxxR%03d", k);
  }
  return regs;
}

struct OutcomeExport : ::testing::Test {
  LoadedLibrary dll{L"Brontelix.dll"};
  RegistersSendFn registersSend = nullptr;
  CountFn count = nullptr;
  GetFn get = nullptr;
  void SetUp() override {
    ASSERT_TRUE(dll.loaded());
    registersSend = dll.Entry<RegistersSendFn>("RegistersSend");
    count = dll.Entry<CountFn>("ScaleOutcomeCount");
    get = dll.Entry<GetFn>("ScaleOutcomeGet");
    ASSERT_TRUE(registersSend && count && get);
  }
  _ScaleOutcome Get(int position) {
    _ScaleOutcome o;
    std::memset(&o, 0x5A, sizeof o);
    o.size = sizeof o;
    EXPECT_EQ(get(position, &o), 1) << position;
    return o;
  }
};

// First in this program, so the library has not run a batch yet.
TEST_F(OutcomeExport, BeforeTheFirstBatchThereIsNone) {
  EXPECT_EQ(count(), 0);
  _ScaleOutcome o = {};
  o.size = sizeof o;
  EXPECT_EQ(get(0, &o), 0);
}

TEST_F(OutcomeExport, EachScalesOutcomeAndCounts) {
  SimServer sim;
  ASSERT_EQ(StartScales(sim, {"127.0.12.1:3000", "127.0.12.2:3000:reject=2", "127.0.12.4:3000:drop=3"}), "");
  // 127.0.12.3 is down: nothing listens there.
  ScaleSet<_Scale> scales({"127.0.12.1", "127.0.12.2", "127.0.12.3", "127.0.12.4"});
  std::vector<_Register> regs = Registers(5);
  EXPECT_STREQ(registersSend(scales.records.data(), 4, regs.data(), 5, 0, 0), "127.0.12.3");

  ASSERT_EQ(count(), 4);
  struct Expected {
    int outcome, accepted, passedOver;
  } expected[] = {
      {BRONTELIX_OUTCOME_SENT, 5, 0},
      {BRONTELIX_OUTCOME_SENT, 4, 1},  // refused one register: still sent
      {BRONTELIX_OUTCOME_CONNECT_FAILED, 0, 0},
      {BRONTELIX_OUTCOME_SENT, 5, 0},  // dropped at the third, reconnected
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    _ScaleOutcome o = Get(i);
    EXPECT_EQ(o.size, 24);
    EXPECT_EQ(o.outcome, expected[i].outcome);
    EXPECT_EQ(o.accepted, expected[i].accepted);
    EXPECT_EQ(o.passedOver, expected[i].passedOver);
    EXPECT_EQ(o.total, 5);
    if (expected[i].outcome == BRONTELIX_OUTCOME_SENT)
      EXPECT_GE(o.milliseconds, 450) << "the pause before the close";
    else
      EXPECT_LT(o.milliseconds, 450);
  }
  EXPECT_EQ(sim.Connections(2), 2);
}

TEST_F(OutcomeExport, TheRecordsSizeRulesWhatIsReadAndWritten) {
  ScaleSet<_Scale> scales({"127.0.12.10"});  // down
  std::vector<_Register> regs = Registers(1);
  registersSend(scales.records.data(), 1, regs.data(), 1, 0, 0);
  ASSERT_EQ(count(), 1);

  _ScaleOutcome o = {};
  EXPECT_EQ(get(0, nullptr), 0);
  o.size = 20;
  EXPECT_EQ(get(0, &o), 0);
  EXPECT_EQ(o.outcome, 0) << "nothing written";
  o.size = 24;
  EXPECT_EQ(get(-1, &o), 0);
  EXPECT_EQ(get(1, &o), 0);

  // A host of a later version passes a larger record: this version fills its 24 bytes only.
  unsigned char larger[32];
  std::memset(larger, 0xEE, sizeof larger);
  int size = sizeof larger;
  std::memcpy(larger, &size, sizeof size);
  ASSERT_EQ(get(0, reinterpret_cast<_ScaleOutcome*>(larger)), 1);
  _ScaleOutcome filled;
  std::memcpy(&filled, larger, sizeof filled);
  EXPECT_EQ(filled.size, 32);
  EXPECT_EQ(filled.outcome, BRONTELIX_OUTCOME_CONNECT_FAILED);
  EXPECT_EQ(filled.total, 1);
  for (size_t b = sizeof filled; b < sizeof larger; ++b) EXPECT_EQ(larger[b], 0xEE) << b;
}

TEST_F(OutcomeExport, ABatchReplacesTheOutcomesOfTheOneBefore) {
  SimServer sim;
  ASSERT_EQ(StartScales(sim, {"127.0.12.20:3000"}), "");
  ScaleSet<_Scale> three({"127.0.12.21", "127.0.12.22", "127.0.12.23"});  // down
  std::vector<_Register> regs = Registers(2);
  registersSend(three.records.data(), 3, regs.data(), 2, 0, 0);
  ASSERT_EQ(count(), 3);
  EXPECT_EQ(Get(2).outcome, BRONTELIX_OUTCOME_CONNECT_FAILED);

  ScaleSet<_Scale> one({"127.0.12.20"});
  EXPECT_STREQ(registersSend(one.records.data(), 1, regs.data(), 1, 0, 0), "OK");
  ASSERT_EQ(count(), 1);
  _ScaleOutcome o = Get(0);
  EXPECT_EQ(o.outcome, BRONTELIX_OUTCOME_SENT);
  EXPECT_EQ(o.accepted, 1);
  EXPECT_EQ(o.total, 1);
  EXPECT_EQ(get(1, &o), 0);

  // No registers: no worker runs, every scale reads as not started.
  EXPECT_STREQ(registersSend(three.records.data(), 2, regs.data(), 0, 0, 0), "OK");
  ASSERT_EQ(count(), 2);
  EXPECT_EQ(Get(1).outcome, BRONTELIX_OUTCOME_NOT_STARTED);
  EXPECT_EQ(Get(1).total, 0);
  // No scales: no outcomes.
  registersSend(three.records.data(), 0, regs.data(), 1, 0, 0);
  EXPECT_EQ(count(), 0);
}

}  // namespace
