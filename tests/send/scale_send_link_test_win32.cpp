// The per-scale send over a link library the test binds itself: what it reports to the progress
// sink, and which link calls it makes, for every way a send ends. The transfer loop's own cases
// are in transfer_registers_test.
#include "send/scale_send_win32.h"

#include <gtest/gtest.h>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

// One scripted link library for the whole program: the entry points are plain functions.
struct Script {
  // The tests fill this struct by position, so the order of the fields matters.
  LinkBindStatus bind = kLinkBound;
  std::deque<int> connects;  // results of ClientConnectEx2 in turn; 0 once it runs out
  std::deque<int> sends;     // results of SendRegisterEx2 in turn; 1 once it runs out
  // All fakes write to this one list, so a test checks the order of connects, sends and closes as
  // well as their number.
  std::vector<std::string> calls;
};
Script script;

int __cdecl FakeConnect(const char* ip, int port, const wchar_t*, int k) {
  script.calls.push_back("connect " + std::string(ip) + ":" + std::to_string(port) + " k=" + std::to_string(k));
  // An unscripted connect fails, so a case must list each connection it expects to succeed,
  // reconnects included.
  if (script.connects.empty()) return 0;
  int r = script.connects.front();
  script.connects.pop_front();
  return r;
}

int __cdecl FakeClose(int connection, const wchar_t*) {
  script.calls.push_back("close " + std::to_string(connection));
  return 1;
}

int __cdecl FakeSend(int connection, const char*, int length, const wchar_t*, int) {
  script.calls.push_back("send " + std::to_string(connection) + " " + std::to_string(length));
  // An unscripted send is accepted, so a case lists results only up to its last unusual one.
  if (script.sends.empty()) return 1;
  int r = script.sends.front();
  script.sends.pop_front();
  return r;
}

LinkBindStatus BindScript(LinkLibrary* link) {
  *link = LinkLibrary{};
  // A scripted bind failure returns before any entry point is set, as the two cases without a
  // usable library need.
  if (script.bind != kLinkBound) return script.bind;
  link->ClientConnectEx2 = &FakeConnect;
  link->ClientCloseEx2 = &FakeClose;
  link->SendRegisterEx2 = &FakeSend;
  return kLinkBound;
}

// Every report, as text.
struct RecordingSink : ProgressSink {
  // Both kinds of report share one list, so their order is checked too.
  std::vector<std::string> reports;
  void ShowSent(int row, int sentCount, int registerCount) override {
    reports.push_back("row " + std::to_string(row) + " sent " + std::to_string(sentCount) + "/" +
                      std::to_string(registerCount));
  }
  void ShowOutcome(int row, SendResult result) override {
    reports.push_back("row " + std::to_string(row) + " outcome " + std::to_string(result));
  }
};

struct LinkCase {
  const char* what;
  LinkBindStatus bind;
  std::deque<int> connects;
  std::deque<int> sends;
  int registers;
  SendResult result;
  std::vector<std::string> calls;
  std::vector<std::string> reports;
};

TEST(SendToScale, ReportsAndLinkCallsForEveryEnding) {
  // In the reconnect case the second send returns -4, the next connect gives 9, the register is
  // sent again on 9, and only 9 is closed. In "refused twice" the second register gets 0 two
  // times, so the third is never sent, yet the connection is closed. The first two cases script a
  // connect result that must stay unused.
  const LinkCase cases[] = {
      {"no library", kLinkLibraryMissing, {5}, {}, 2, kSendNoLink, {}, {"row 4 outcome -1"}},
      {"an entry point missing", kLinkEntryPointMissing, {5}, {}, 2, kSendNoLink, {}, {"row 4 outcome -1"}},
      {"refused connect: never closed", kLinkBound, {0}, {}, 2, kSendConnectFailed,
       {"connect 10.1.2.3:3005 k=3"}, {"row 4 outcome -2"}},
      {"all accepted", kLinkBound, {5}, {}, 2, kSendOk,
       {"connect 10.1.2.3:3005 k=3", "send 5 130", "send 5 130", "close 5"},
       {"row 4 sent 1/2", "row 4 sent 2/2", "row 4 outcome 1"}},
      {"the close uses the reconnect's handle", kLinkBound, {5, 9}, {1, -4}, 2, kSendOk,
       {"connect 10.1.2.3:3005 k=3", "send 5 130", "send 5 130", "connect 10.1.2.3:3005 k=3",
        "send 9 130", "close 9"},
       {"row 4 sent 1/2", "row 4 sent 2/2", "row 4 outcome 1"}},
      {"refused twice", kLinkBound, {5}, {1, 0, 0}, 3, kSendFailed,
       {"connect 10.1.2.3:3005 k=3", "send 5 130", "send 5 130", "send 5 130", "close 5"},
       {"row 4 sent 1/3", "row 4 outcome -4"}},
      {"nothing to send", kLinkBound, {5}, {}, 0, kSendOk,
       {"connect 10.1.2.3:3005 k=3", "close 5"}, {"row 4 outcome 1"}},
  };
  wchar_t ip[] = L"10.1.2.3";
  wchar_t empty[] = L"";
  // The two ports differ, so the recorded call shows that 3005 is the one used.
  _Scale scale = {1, ip, 3001, 3005, empty, empty, empty, 2, empty};
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The script is global, so each case replaces it whole, which also clears the calls of the
    // case before.
    script = Script{c.bind, c.connects, c.sends, {}};
    // Three is the largest count in the cases; the block tells the send how many of them to use.
    // The block only points into this vector, which must outlive the send.
    std::vector<_Register> registers(3);
    for (_Register& r : registers) std::memset(&r, 0, sizeof r);
    RegisterBlock block{registers.data(), c.registers, true, nullptr};
    RecordingSink sink;
    const int row = 4;
    EXPECT_EQ(SendToScale(&BindScript, scale, block, sink, &row, nullptr), c.result);
    EXPECT_EQ(script.calls, c.calls);
    EXPECT_EQ(sink.reports, c.reports);
  }
}

TEST(SendToScale, WithoutARowItReportsRowMinusOne) {
  // The connect fails, so the run ends with a single report and the null register pointer, with a
  // count of 0, is enough.
  script = Script{kLinkBound, {0}, {}, {}};
  wchar_t ip[] = L"10.1.2.3";
  _Scale scale = {1, ip, 3001, 3005, nullptr, nullptr, nullptr, 2, nullptr};
  RegisterBlock block{nullptr, 0, true, nullptr};
  RecordingSink sink;
  EXPECT_EQ(SendToScale(&BindScript, scale, block, sink, nullptr, nullptr), kSendConnectFailed);
  EXPECT_EQ(sink.reports, std::vector<std::string>{"row -1 outcome -2"});
}

TEST(BindLinkLibrary, FailsWithoutTheLibraryOrAnEntryPointAndKeepsNothingLoaded) {
  LinkLibrary link;
  EXPECT_EQ(BindLinkLibrary(L"no-such-link-library.dll", &link), kLinkLibraryMissing);
  EXPECT_EQ(link.module, nullptr);
  // This library is found but lacks an entry point, so the bind fails at a later step than above.
  // The module must be null here too, so that the caller has nothing to release.
  EXPECT_EQ(BindLinkLibrary(L"nosavelog\\wirox.dll", &link), kLinkEntryPointMissing);
  EXPECT_EQ(link.module, nullptr);
  // A fatal check, because the lines below need a bound library.
  ASSERT_EQ(BindLinkLibrary(L"wirox.dll", &link), kLinkBound);
  EXPECT_NE(link.module, nullptr);
  EXPECT_NE(link.SaveLog, nullptr);
  ReleaseLinkLibrary(&link);
  EXPECT_EQ(link.module, nullptr);
  ReleaseLinkLibrary(&link);  // a second release does nothing
}

}  // namespace
