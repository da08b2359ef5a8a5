// The batch exports of the real Brontelix.dll called by several host threads at once: one batch
// at a time, each thread's scales sent whole, the shared result text never a mix of two batches;
// what the outcome exports and ScaleRegistersSend do while a batch runs; failed scales without a
// usable address; null arguments. Addresses 127.0.30.0/24.
#include <windows.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "include/brontelix.h"
#include "scalesim/sim_server.h"
#include "tests/support/output_lines.h"
#include "tests/support/scale_set_win32.h"
#include "tests/support/sim_start.h"
#include "tests/support/test_support_win32.h"

namespace {

typedef char*(__stdcall* RegistersSendFn)(_Scale*, int, _Register*, int, int, int);
typedef char*(__stdcall* ItemsSendFn)(_Scale*, int, _Item*, int, int, int);
typedef char*(__cdecl* DataSendFn)();
typedef int(__stdcall* CountFn)();
typedef int(__stdcall* GetFn)(int, _ScaleOutcome*);

// Registers whose text names their thread and round, so that a scale's records show whose they are.
std::vector<_Register> Registers(int thread, int round, int n) {
  std::vector<_Register> regs(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    std::memset(&regs[k], 0, sizeof regs[k]);
    std::snprintf(regs[k].data, sizeof regs[k].data, "xxAGxxT%dR%02dK%02d", thread, round, k);
  }
  return regs;
}

struct BatchLock : ::testing::Test {
  LoadedLibrary dll{L"Brontelix.dll"};
  RegistersSendFn registersSend = nullptr;
  ItemsSendFn itemsSend = nullptr;
  DataSendFn dataSend = nullptr;
  ScaleRegistersSendProc scaleSend = nullptr;
  CountFn count = nullptr;
  GetFn get = nullptr;
  void SetUp() override {
    ASSERT_TRUE(dll.loaded());
    registersSend = dll.Entry<RegistersSendFn>("RegistersSend");
    itemsSend = dll.Entry<ItemsSendFn>("ItemsSend");
    dataSend = dll.Entry<DataSendFn>("DataSend");
    scaleSend = dll.Entry<ScaleRegistersSendProc>(BRONTELIX_SCALE_REGISTERS_SEND_EXPORT);
    count = dll.Entry<CountFn>("ScaleOutcomeCount");
    get = dll.Entry<GetFn>("ScaleOutcomeGet");
    ASSERT_TRUE(registersSend && itemsSend && dataSend && scaleSend && count && get);
  }
  _ScaleOutcome Get(int position) {
    _ScaleOutcome o = {};
    o.size = sizeof o;
    EXPECT_EQ(get(position, &o), 1) << position;
    return o;
  }
};

std::string DownAddress(int thread) { return "127.0.30." + std::to_string(101 + thread); }

// Three threads, each with a scale of its own that listens and one that does not, send four
// batches each: RegistersSend and ItemsSend by turns, and on the last thread DataSend from a
// folder of its own. `staggerMs` apart, or all at once; with the progress window, or without.
void RunThreads(BatchLock& t, int staggerMs, int showWindow) {
  const int kThreads = 3, kRounds = 4, kRegisters = 3;
  SimServer sim;
  ASSERT_EQ(StartScales(sim, {"127.0.30.1:3000", "127.0.30.2:3000", "127.0.30.3:3000"}), "");

  // The DataSend thread's files; the current folder is the process's, so only that thread's
  // calls depend on it, and no other thread uses a relative path meanwhile.
  TempDir files;
  ASSERT_TRUE(WriteFileBytes(files.File(L"brontelixScales.ini"),
                             "[config]\r\nscales=2\r\n[scale01]\r\nIpAddress=127.0.30.3\r\nRxPort=3000\r\n"
                             "[scale02]\r\nIpAddress=" + DownAddress(2) + "\r\nRxPort=3000\r\n"));
  ASSERT_TRUE(WriteFileBytes(files.File(L"brontelixItems.txt"),
                             "2001,1,1.00,A,0,0,0,0,0,0,x\r\n2002,1,2.00,B,0,0,0,0,0,0,x\r\n2003,1,3.00,C,0,0,0,0,0,0,x\r\n"));
  wchar_t previous[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, previous);
  ASSERT_TRUE(SetCurrentDirectoryW(files.Path().c_str()));

  std::vector<std::vector<std::string>> copies(kThreads);
  std::vector<std::vector<std::string>> resultsFiles(kThreads);
  std::vector<std::vector<std::vector<_Register>>> sent(kThreads);
  std::vector<const char*> pointers(kThreads * kRounds, nullptr);
  std::atomic<bool> go{false};
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (int th = 0; th < kThreads; ++th) {
    threads.emplace_back([&, th] {
      while (!go.load()) Sleep(1);
      Sleep(static_cast<DWORD>(th * staggerMs));
      ScaleSet<_Scale> scales({"127.0.30." + std::to_string(1 + th), DownAddress(th)}, 10 * th + 1);
      for (int r = 0; r < kRounds; ++r) {
        const char* result;
        if (th == 2 && r % 2 == 1) {
          result = t.dataSend();
          copies[th].push_back(result);
          resultsFiles[th].push_back(ReadFileBytes(L"brontelixResults.txt"));
        } else if (r % 2 == 0) {
          sent[th].push_back(Registers(th, r, kRegisters));
          result = t.registersSend(scales.records.data(), 2, sent[th].back().data(), kRegisters, showWindow, 0);
          copies[th].push_back(result);
        } else {
          std::vector<_Item> items(kRegisters);
          for (int k = 0; k < kRegisters; ++k) {
            items[k] = _Item{};
            items[k].code = 1000 * th + 10 * r + k;
          }
          result = t.itemsSend(scales.records.data(), 2, items.data(), kRegisters, showWindow, 0);
          copies[th].push_back(result);
        }
        pointers[th * kRounds + r] = result;
      }
    });
  }
  go.store(true);
  for (std::thread& th : threads) th.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  SetCurrentDirectoryW(previous);

  for (const char* p : pointers) EXPECT_EQ(p, pointers[0]) << "one shared result text";
  // Copied at once, the text may already belong to a batch that started after the call
  // returned, and a copy taken while that batch clears it may even be torn (zero bytes where
  // the old address was), but it never mixes two batches: what it holds is part of one batch's
  // failed address (with its ";" while that batch still runs).
  for (int th = 0; th < kThreads; ++th)
    for (const std::string& c : copies[th]) {
      std::string held;
      for (char ch : c)
        if (ch != '\0') held += ch;
      bool part = false;
      for (int other = 0; other < kThreads; ++other)
        part = part || (DownAddress(other) + ";").find(held) != std::string::npos;
      EXPECT_TRUE(part) << "thread " << th << ": " << c;
    }
  // The results file is written inside DataSend's own batch.
  for (const std::string& f : resultsFiles[2]) EXPECT_EQ(f, DownAddress(2) + "\r\n");

  for (int th = 0; th < kThreads; ++th) {
    SCOPED_TRACE(th);
    EXPECT_EQ(sim.Accepted(th).size(), static_cast<size_t>(kRounds * kRegisters)) << "every batch sent whole";
    EXPECT_EQ(sim.Connections(th), kRounds);
    for (const std::vector<_Register>& regs : sent[th])
      for (const _Register& r : regs) EXPECT_EQ(r.status, 1);
    // The prebuilt registers carry their thread at position 6; the items' carry a code there.
    const std::string mark = "T" + std::to_string(th) + "R";
    for (const std::string& record : sim.Accepted(th))
      if (record[6] == 'T') {
        EXPECT_EQ(record.substr(6, 3), mark) << record;
      }
  }
  // Every batch lasts at least the half second before its close: one at a time, the twelve
  // take six seconds or more; overlapping ones would not.
  EXPECT_GE(seconds, kThreads * kRounds * 0.5);

  // And the library is sound afterwards.
  ScaleSet<_Scale> last({"127.0.30.1", "127.0.30.110"});
  std::vector<_Register> regs = Registers(9, 0, 1);
  EXPECT_STREQ(t.registersSend(last.records.data(), 2, regs.data(), 1, 0, 0), "127.0.30.110");
  ASSERT_EQ(t.count(), 2);
  EXPECT_EQ(t.Get(0).outcome, BRONTELIX_OUTCOME_SENT);
  EXPECT_EQ(t.Get(1).outcome, BRONTELIX_OUTCOME_CONNECT_FAILED);
}

TEST_F(BatchLock, ThreeHostThreadsAtOnceSendEveryBatchWholeOneAtATime) { RunThreads(*this, 0, 0); }

TEST_F(BatchLock, ThreeHostThreadsStaggeredSendEveryBatchWholeOneAtATime) { RunThreads(*this, 300, 0); }

// Each batch opens its window, which closes when the batch ends, before the next one starts.
TEST_F(BatchLock, ThreeHostThreadsWithTheWindowSendEveryBatchWholeOneAtATime) { RunThreads(*this, 0, 1); }

// While a batch runs: a second batch waits for it; the outcome exports answer at once with the
// running batch's outcomes, each filled when its scale ends; ScaleRegistersSend runs beside it.
TEST_F(BatchLock, DuringABatchOnlyAnotherBatchWaits) {
  SimServer sim;
  // Five registers answered a second late each: the batch lasts five and a half seconds, while
  // the send beside it takes little more than its half-second pause.
  ASSERT_EQ(StartScales(sim, {"127.0.30.21:3000:delay=1000", "127.0.30.22:3000", "127.0.30.23:3000"}), "");
  ScaleSet<_Scale> slow({"127.0.30.21", "127.0.30.120"});
  std::vector<_Register> regs = Registers(0, 0, 5);
  ScaleSet<_Scale> before({"127.0.30.121"});
  registersSend(before.records.data(), 1, regs.data(), 1, 0, 0);
  ASSERT_EQ(count(), 1);
  std::atomic<bool> done{false};
  std::string first;
  std::thread batch([&] {
    first = registersSend(slow.records.data(), 2, regs.data(), 5, 0, 0);
    done.store(true);
  });

  // The scale that does not listen ends at once; the slow one still counts as not started.
  bool seen = false;
  for (int i = 0; i < 2000 && !seen; ++i) {
    _ScaleOutcome o = {};
    o.size = sizeof o;
    seen = count() == 2 && get(1, &o) == 1 && o.outcome == BRONTELIX_OUTCOME_CONNECT_FAILED;
    if (!seen) Sleep(5);
  }
  ASSERT_TRUE(seen);
  EXPECT_FALSE(done.load());
  EXPECT_EQ(Get(0).outcome, BRONTELIX_OUTCOME_NOT_STARTED);

  ScaleSet<_Scale> one({"127.0.30.22"});
  std::vector<_Register> own = Registers(1, 0, 2);
  int row = 0;
  EXPECT_EQ(scaleSend(&one.records[0], own.data(), 2, &row), 1);
  EXPECT_FALSE(done.load()) << "ScaleRegistersSend did not wait for the batch";
  EXPECT_EQ(sim.Accepted(1).size(), 2u);

  ScaleSet<_Scale> other({"127.0.30.23"});
  std::vector<_Register> more = Registers(2, 0, 1);
  EXPECT_STREQ(registersSend(other.records.data(), 1, more.data(), 1, 0, 0), "OK");
  EXPECT_TRUE(done.load()) << "the second batch waited for the first";
  batch.join();
  EXPECT_EQ(first, "127.0.30.120");
  EXPECT_EQ(sim.Accepted(0).size(), 5u);
  ASSERT_EQ(count(), 1);
  EXPECT_EQ(Get(0).outcome, BRONTELIX_OUTCOME_SENT);
}

// A failed scale whose address cannot stand in the result text is named by its position, so
// that the text never reads "OK" or empty while a scale failed.
TEST_F(BatchLock, AFailedScaleWithoutAUsableAddressIsNamedByItsPosition) {
  SimServer sim;
  ASSERT_EQ(StartScales(sim, {"127.0.30.31:3000"}), "");
  std::vector<_Register> regs = Registers(0, 0, 1);
  std::wstring empty;
  std::wstring tooLong(900, L'7');
  struct Case {
    std::vector<const wchar_t*> addresses;
    std::set<std::string> names;
  } cases[] = {
      {{nullptr}, {"#1"}},
      {{L"127.0.30.31", tooLong.c_str()}, {"#2"}},
      {{L"127.0.30.31", nullptr, empty.c_str(), tooLong.c_str(), L"127.0.30.130"},
       {"#2", "#3", "#4", "127.0.30.130"}},
  };
  for (const Case& c : cases) {
    ScaleSet<_Scale> scales(std::vector<std::string>(c.addresses.size(), ""));
    for (size_t i = 0; i < c.addresses.size(); ++i)
      scales.records[i].IpAddress = const_cast<wchar_t*>(c.addresses[i]);
    std::string result = registersSend(scales.records.data(), scales.Count(), regs.data(), 1, 0, 0);
    const std::set<std::string> names = ResultNames(result);
    EXPECT_EQ(names, c.names) << result;
  }
}

// Null arrays and records are failures the library names, never memory it reads.
TEST_F(BatchLock, NullArgumentsAreHandledWithoutTouchingMemory) {
  std::vector<_Register> regs = Registers(0, 0, 2);
  _Item item = {};
  ScaleSet<_Scale> down({"127.0.30.140"});
  for (int window = 0; window <= 1; ++window) {
    // A batch before, so that a stale outcome or text would show.
    registersSend(down.records.data(), 1, regs.data(), 1, 0, 0);
    EXPECT_STREQ(itemsSend(nullptr, 3, &item, 1, window, 0), "") << "nothing sent, no scale to name";
    EXPECT_EQ(count(), 0);
    registersSend(down.records.data(), 1, regs.data(), 1, 0, 0);
    EXPECT_STREQ(registersSend(nullptr, 2, regs.data(), 2, window, 0), "");
    EXPECT_EQ(count(), 0);
  }
  // Null items or registers with scales: every scale failed, none sent to.
  EXPECT_STREQ(itemsSend(down.records.data(), 1, nullptr, 2, 0, 0), "127.0.30.140");
  EXPECT_STREQ(registersSend(down.records.data(), 1, nullptr, 2, 0, 0), "127.0.30.140");

  int row = 0;
  EXPECT_EQ(scaleSend(nullptr, regs.data(), 2, &row), -2);
  EXPECT_EQ(scaleSend(nullptr, nullptr, 0, nullptr), -2);
  EXPECT_EQ(scaleSend(&down.records[0], nullptr, 2, &row), -4);
  EXPECT_EQ(scaleSend(&down.records[0], nullptr, 1, nullptr), -4);
}

}  // namespace
