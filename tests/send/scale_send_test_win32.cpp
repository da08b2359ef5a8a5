// ScaleRegistersSend end to end: a host program loads the real Brontelix.dll, which binds our
// wirox.dll, which talks TCP to the simulator running in this test process.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "scalesim/sim_server.h"
#include "tests/support/sim_start.h"
#include "tests/support/scale_set_win32.h"
#include "tests/support/test_support_win32.h"

namespace {

struct HostRun {
  int result = 0;
  unsigned long locale = 0;
  unsigned long elapsedMs = 0;
  std::string statuses;
  std::vector<std::string> registers;  // as the host holds them after the call
  std::string err;
  DWORD exitCode = 0;
};

std::string Field(const std::string& line, const std::string& key) {
  size_t at = line.find(key + "=");
  if (at == std::string::npos) return {};
  size_t start = at + key.size() + 1;
  return line.substr(start, line.find(' ', start) - start);
}

HostRun RunHost(const std::wstring& dir, const std::string& ip, int port, int master, int group, int count,
                const std::wstring& logsPath = L"") {
  std::wstringstream cmd;
  cmd << L"\"" << dir << L"send_host.exe\" " << Widen(ip) << L" " << port << L" " << master << L" "
      << group << L" " << count;
  // Without its last backslash, which would escape the closing quote.
  if (!logsPath.empty()) cmd << L" " << port + 1 << L" \"" << Unslashed(logsPath) << L"\"";
  ProcessResult p = RunProcess(cmd.str(), dir);
  HostRun run;
  run.exitCode = p.exitCode;
  run.err = p.err;
  std::istringstream out(p.out);
  std::string line;
  while (std::getline(out, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("result=", 0) == 0) {
      run.result = std::atoi(Field(line, "result").c_str());
      run.locale = std::strtoul(Field(line, "locale").c_str(), nullptr, 10);
      run.elapsedMs = std::strtoul(Field(line, "elapsed").c_str(), nullptr, 10);
      run.statuses = Field(line, "statuses");
    } else if (line.rfind("register=", 0) == 0) {
      run.registers.push_back(line.substr(9));
    }
  }
  return run;
}

// Register k as send_host builds it, before the send stamps and fills it.
std::string HostRegister(int k) {
  char text[32];
  std::snprintf(text, sizeof text, "xxABxxREG%04d-", k);
  std::string r(text);
  for (int i = 14; i < 100; ++i) r += static_cast<char>('a' + (i + k) % 26);
  r.resize(130, '\0');
  return r;
}

// Register k as a scale with master address 7 and group 3 holds it: "07" and "03" in positions
// 0-1 and 4-5, the 30 NULs at its end sent as "0".
std::string Stamped(int k) { return "07AB03" + HostRegister(k).substr(6, 94) + std::string(30, '0'); }

struct OutcomeCase {
  const char* faults;  // after the address, "" for none
  int count;
  int expectedResult;
  const char* expectedStatuses;
  std::vector<int> acceptedRegisters;  // which registers the scale holds, in order
  int expectedConnections;
};

TEST(ScaleRegistersSend, EachOutcomeAgainstASimulatedScale) {
  const OutcomeCase cases[] = {
      {"", 3, 1, "111", {0, 1, 2}, 1},
      {"nak=2", 3, 1, "111", {0, 1, 2}, 1},                 // failed attempt, then accepted
      {"nak2=2", 3, -4, "100", {0}, 1},                     // failed twice: SEND_ERROR
      {"drop=2", 3, 1, "111", {0, 1, 2}, 2},                // lost, reconnected, counted once
      {"reject=2", 3, 1, "101", {0, 2}, 1},                 // passed over, still OK
      {"unknown=1", 2, 1, "01", {1}, 1},
      {"dropall=2", 3, -4, "100", {0}, 4},                  // at most three reconnects
      {"", 0, 1, "", {}, 1},                                // nothing to send: connect, pause, close
  };
  int n = 0;
  for (const OutcomeCase& c : cases) {
    std::string ip = "127.0.2." + std::to_string(10 + n++);
    std::string spec = ip + ":3000" + (c.faults[0] ? std::string(":") + c.faults : "");
    SimServer sim;
    ASSERT_EQ(StartScales(sim, {spec}), "");
    HostRun run = RunHost(BinDir(), ip, 3000, 7, 3, c.count);
    sim.Stop();
    SCOPED_TRACE(spec);
    EXPECT_EQ(run.result, c.expectedResult);
    EXPECT_EQ(run.statuses, c.expectedStatuses);
    EXPECT_EQ(run.locale, 2052u);
    EXPECT_GE(run.elapsedMs, 450u);  // the pause before the close
    EXPECT_EQ(sim.Connections(0), c.expectedConnections);
    std::vector<std::string> accepted = sim.Accepted(0);
    ASSERT_EQ(accepted.size(), c.acceptedRegisters.size());
    for (size_t i = 0; i < accepted.size(); ++i) {
      int k = c.acceptedRegisters[i];
      EXPECT_EQ(accepted[i], Stamped(k)) << "register " << k;
      EXPECT_EQ(accepted[i].substr(0, 6), "07AB03");
      ASSERT_LT(static_cast<size_t>(k), run.registers.size());
      EXPECT_EQ(run.registers[k], accepted[i]) << "the host's register is stamped in place";
    }
  }
}

// The connection handles of the link library's log lines for one entry point, in call order:
// the result for ClientConnectEx2, the argument for ClientCloseEx2.
std::vector<int> LoggedHandles(const std::string& log, const std::string& entry) {
  std::vector<int> handles;
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.find(" " + entry + " ") == std::string::npos) continue;
    if (entry == "ClientConnectEx2")
      handles.push_back(std::atoi(line.substr(line.rfind("-> ") + 3).c_str()));
    else
      handles.push_back(std::atoi(line.substr(line.find("connection=") + 11).c_str()));
  }
  return handles;
}

TEST(ScaleRegistersSend, TheCloseUsesTheReconnectsHandleAndAFailedConnectIsNotClosed) {
  SimServer sim;
  ASSERT_EQ(StartScales(sim, {"127.0.2.44:3000:drop=2"}), "");
  TempDir logs;
  HostRun run = RunHost(BinDir(), "127.0.2.44", 3000, 1, 2, 3, logs.Path());
  ASSERT_EQ(run.result, 1);
  std::string log = ReadFileBytes(logs.File(L"wirox.log"));
  std::vector<int> connects = LoggedHandles(log, "ClientConnectEx2");
  ASSERT_EQ(connects.size(), 2u) << log;
  EXPECT_GT(connects[1], 0);
  EXPECT_EQ(LoggedHandles(log, "ClientCloseEx2"), std::vector<int>{connects[1]}) << log;

  TempDir refusedLogs;
  run = RunHost(BinDir(), "127.0.2.45", 3000, 1, 2, 3, refusedLogs.Path());  // nothing listens
  ASSERT_EQ(run.result, -2);
  log = ReadFileBytes(refusedLogs.File(L"wirox.log"));
  EXPECT_EQ(LoggedHandles(log, "ClientConnectEx2").size(), 1u) << log;
  EXPECT_TRUE(LoggedHandles(log, "ClientCloseEx2").empty()) << log;
}

TEST(ScaleRegistersSend, AStalledScaleFailsAfterTheLinkTimeout) {
  SimServer sim;
  ASSERT_EQ(StartScales(sim, {"127.0.2.40:3000:stall=2"}), "");
  HostRun run = RunHost(BinDir(), "127.0.2.40", 3000, 1, 2, 3);
  EXPECT_EQ(run.result, -4);
  EXPECT_EQ(run.statuses, "100");
  EXPECT_EQ(sim.Accepted(0).size(), 1u);
  EXPECT_EQ(sim.Connections(0), 2) << "the repeat after the timeout goes over a new connection";
}

TEST(ScaleRegistersSend, ARegisterAnsweredOnlyOnItsRepeatIsSentOverANewConnection) {
  SimServer sim;
  ASSERT_EQ(StartScales(sim, {"127.0.2.46:3000:stallonce=2"}), "");
  HostRun run = RunHost(BinDir(), "127.0.2.46", 3000, 1, 2, 3);
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(run.statuses, "111");
  EXPECT_EQ(sim.Accepted(0).size(), 3u);
  EXPECT_EQ(sim.Connections(0), 2);
}

TEST(ScaleRegistersSend, NoScaleListeningIsAConnectionError) {
  HostRun run = RunHost(BinDir(), "127.0.2.41", 3000, 1, 2, 2);
  EXPECT_EQ(run.result, -2);
  EXPECT_EQ(run.statuses, "00");
  EXPECT_EQ(run.locale, 2052u);
  EXPECT_LT(run.elapsedMs, 450u) << "no pause without a connection";
}

TEST(ScaleRegistersSend, AddressesOutsideTwoDigitsStampTheirFirstTwoCharacters) {
  SimServer sim;
  ASSERT_EQ(StartScales(sim, {"127.0.2.42:3000"}), "");
  HostRun run = RunHost(BinDir(), "127.0.2.42", 3000, 123, -7, 1);
  ASSERT_EQ(run.result, 1);
  ASSERT_EQ(sim.Accepted(0).size(), 1u);
  EXPECT_EQ(sim.Accepted(0)[0].substr(0, 6), "12AB-7");
}

struct BindCase {
  const wchar_t* linkLibrary;  // copied into the host's folder as wirox.dll; null for none
  const char* message;
};

TEST(ScaleRegistersSend, ALinkLibraryThatCannotBeBoundIsReportedAndNothingConnects) {
  const BindCase cases[] = {
      {nullptr, "ERROR: unable to load DLL."},
      {L"nosavelog\\wirox.dll", "ERROR: unable to find DLL function."},
  };
  for (const BindCase& c : cases) {
    SimServer sim;
    ASSERT_EQ(StartScales(sim, {"127.0.2.43:3000"}), "");
    TempDir dir;
    ASSERT_TRUE(CopyFromBin(L"send_host.exe", dir.Path()));
    ASSERT_TRUE(CopyFromBin(L"Brontelix.dll", dir.Path()));
    if (c.linkLibrary) ASSERT_TRUE(CopyFromBin(c.linkLibrary, dir.Path(), L"wirox.dll"));
    HostRun run = RunHost(dir.Path(), "127.0.2.43", 3000, 1, 1, 2);
    sim.Stop();
    SCOPED_TRACE(c.message);
    EXPECT_EQ(run.result, -1);
    EXPECT_EQ(run.statuses, "00");
    EXPECT_EQ(run.locale, 2052u);
    EXPECT_EQ(run.err, std::string(c.message) + "\r\n");
    EXPECT_EQ(sim.Connections(0), 0);
  }
}

}  // namespace
