// The rest of wirox.dll: the log under LogsPath (and a folder that cannot be written), the four
// entry points the product never calls, and the copy of the library built without SaveLog.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "scalesim/sim_server.h"
#include "tests/support/test_support_win32.h"
#include "tests/wirox/raw_peer_win32.h"
#include "tests/wirox/wirox_binding_win32.h"

namespace {

// Addresses of this program: 127.0.11.80 to 127.0.11.120.

std::string RegisterOf(char c) { return std::string(130, c); }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start) + "<no line end>");
  return lines;
}

// The log line without its time stamp ("YYYY-MM-DD HH:MM:SS.mmm ").
std::string Unstamped(const std::string& line) {
  return line.size() > 24 && line[4] == '-' && line[10] == ' ' && line[19] == '.' ? line.substr(24)
                                                                                  : "bad stamp: " + line;
}

class WiroxEntryPoints : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(wirox.Load(L"wirox.dll")); }
  WiroxBinding wirox;
};

TEST_F(WiroxEntryPoints, WritesOneLogLinePerCallUnderLogsPath) {
  SimServer sim;
  ASSERT_TRUE(sim.Start({"127.0.11.80:3000:nak=1"}));
  TempDir dir;
  const std::wstring folder = Unslashed(dir.Path());
  const wchar_t* logs = folder.c_str();
  std::string data = RegisterOf('a');

  int connection = wirox.ClientConnectEx2("127.0.11.80", 3000, logs, 3);
  ASSERT_GT(connection, 0);
  EXPECT_EQ(wirox.SendRegisterEx2(connection, data.data(), 130, logs, 3), 0);
  EXPECT_EQ(wirox.SendRegisterEx2(connection, data.data(), 130, logs, 3), 1);
  EXPECT_EQ(wirox.ClientCloseEx2(connection, logs), 1);
  EXPECT_EQ(wirox.ClientConnectEx2("127.0.11.81", 3000, logs, 3), 0);
  EXPECT_EQ(wirox.SaveLog(logs, "batch of 2\r\nends"), 1);
  // A trailing separator names the same folder.
  EXPECT_EQ(wirox.SaveLog((folder + L"\\").c_str(), "again"), 1);

  std::string c = std::to_string(connection);
  const std::vector<std::string> expected = {
      "ClientConnectEx2 127.0.11.80:3000 -> " + c,
      "SendRegisterEx2 connection=" + c + " length=130 -> 0",
      "SendRegisterEx2 connection=" + c + " length=130 -> 1",
      "ClientCloseEx2 connection=" + c + " -> 1",
      "ClientConnectEx2 127.0.11.81:3000 -> 0",
      "SaveLog batch of 2  ends",
      "SaveLog again",
  };
  std::vector<std::string> got;
  for (const std::string& line : Lines(ReadFileBytes(folder + L"\\wirox.log"))) got.push_back(Unstamped(line));
  EXPECT_EQ(got, expected);
}

TEST_F(WiroxEntryPoints, ALogFolderThatCannotBeWrittenNeverBreaksASend) {
  SimServer sim;
  ASSERT_TRUE(sim.Start({"127.0.11.82:3000"}));
  TempDir dir;
  const std::wstring folder = Unslashed(dir.Path());
  // A file where the log file should be: the folder is there, the file cannot be opened.
  CreateDirectoryW((folder + L"\\wirox.log").c_str(), nullptr);
  const std::wstring paths[] = {L"C:\\no\\such\\folder", folder, L"Z:\\\\??"};
  for (const std::wstring& path : paths) {
    std::string where(path.begin(), path.end());
    int connection = wirox.ClientConnectEx2("127.0.11.82", 3000, path.c_str(), 3);
    ASSERT_GT(connection, 0) << where;
    std::string data = RegisterOf('a');
    EXPECT_EQ(wirox.SendRegisterEx2(connection, data.data(), 130, path.c_str(), 3), 1) << where;
    EXPECT_EQ(wirox.ClientCloseEx2(connection, path.c_str()), 1) << where;
    EXPECT_EQ(wirox.SaveLog(path.c_str(), "lost"), 0) << where;
  }
  EXPECT_EQ(wirox.SaveLog(L"", "nowhere"), 0);
  EXPECT_EQ(wirox.SaveLog(nullptr, "nowhere"), 0);
  EXPECT_EQ(wirox.SaveLog(folder.c_str(), nullptr), -2);
  EXPECT_EQ(sim.Accepted(0).size(), 3u);
}

TEST_F(WiroxEntryPoints, ReadRegisterReadsBackWhatTheScaleHolds) {
  SimServer sim;
  ASSERT_TRUE(sim.Start({"127.0.11.83:3000"}));
  int connection = wirox.ClientConnectEx2("127.0.11.83", 3000, L"", 3);
  ASSERT_GT(connection, 0);
  for (char c : {'x', 'y'}) {
    std::string data = RegisterOf(c);
    ASSERT_EQ(wirox.SendRegisterEx2(connection, data.data(), 130, L"", 3), 1);
  }
  const struct {
    int position;
    int capacity;
    int result;
    char held;  // the register read, when the result is 1
  } cases[] = {
      {1, 130, 1, 'x'}, {2, 200, 1, 'y'}, {3, 130, -6, 0}, {0, 130, -2, 0}, {-1, 130, -2, 0}, {1, 129, -2, 0},
  };
  for (const auto& c : cases) {
    std::string buffer(200, '.');
    int r = wirox.ReadRegisterEx2(connection, c.position, &buffer[0], c.capacity, L"", 3);
    EXPECT_EQ(r, c.result) << "position " << c.position << " capacity " << c.capacity;
    if (c.result == 1) {
      EXPECT_EQ(buffer.substr(0, 130), RegisterOf(c.held)) << "position " << c.position;
      EXPECT_EQ(buffer.substr(130), std::string(70, '.')) << "nothing past the register is written";
    }
  }
  EXPECT_EQ(wirox.ReadRegisterEx2(connection, 1, nullptr, 130, L"", 3), -2);
  EXPECT_EQ(wirox.ClientCloseEx2(connection, L""), 1);
  char buffer[130];
  EXPECT_EQ(wirox.ReadRegisterEx2(connection, 1, buffer, 130, L"", 3), -5);
}

TEST_F(WiroxEntryPoints, ServerPairTakesAScaleThatDialsIn) {
  RawPeer scale;
  scale.Dial("127.0.11.90", 3000, PeerAction::Accept, 5000);
  int connection = wirox.ServerConnectEx2("127.0.11.90", 3000, L"", 5);
  ASSERT_GT(connection, 0);
  std::string data = RegisterOf('s');
  EXPECT_EQ(wirox.SendRegisterEx2(connection, data.data(), 130, L"", 3), 1);
  EXPECT_EQ(wirox.ClientCloseEx2(connection, L""), 0);  // not a client connection
  EXPECT_EQ(wirox.ServerCloseEx2(connection, L""), 1);
  EXPECT_EQ(wirox.ServerCloseEx2(connection, L""), 0);
  EXPECT_TRUE(scale.Done());

  // Nobody dials in: 0 after the timeout, and the address is free again afterwards.
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(wirox.ServerConnectEx2("127.0.11.91", 3000, L"", 1), 0);
  double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(took, 0.9);
  EXPECT_LT(took, 10.0);
  SimServer sim;
  std::string error;
  EXPECT_TRUE(sim.Start({"127.0.11.91:3000"}, &error)) << error;
  // An address already listened on cannot be listened on again; bad arguments are refused.
  EXPECT_EQ(wirox.ServerConnectEx2("127.0.11.91", 3000, L"", 1), -1);
  EXPECT_EQ(wirox.ServerConnectEx2("nowhere", 3000, L"", 1), -2);
  EXPECT_EQ(wirox.ServerConnectEx2("127.0.11.92", 0, L"", 1), -2);
  // A client connection is not closed by ServerCloseEx2.
  int client = wirox.ClientConnectEx2("127.0.11.91", 3000, L"", 3);
  ASSERT_GT(client, 0);
  EXPECT_EQ(wirox.ServerCloseEx2(client, L""), 0);
  EXPECT_EQ(wirox.ClientCloseEx2(client, L""), 1);
}

// Open kernel handles of this process, asked one value at a time: Wine's GetProcessHandleCount
// answers 0.
int OpenHandles() {
  int n = 0;
  for (ULONG_PTR h = 4; h < 0x10000; h += 4) {
    DWORD flags;
    if (GetHandleInformation(reinterpret_cast<HANDLE>(h), &flags)) ++n;
  }
  return n;
}

// The product loads and releases the library for every send, thousands of times in a process.
TEST(WiroxLoading, LoadingAndReleasingItAgainAndAgainLeavesNoHandlesBehind) {
  const std::wstring path = BinDir() + L"wirox.dll";
  FreeLibrary(LoadLibraryW(path.c_str()));  // what one load costs is paid here
  const int before = OpenHandles();
  for (int i = 0; i < 50; ++i) {
    HMODULE module = LoadLibraryW(path.c_str());
    ASSERT_NE(module, nullptr);
    EXPECT_NE(GetProcAddress(module, "ClientConnectEx2"), nullptr);
    FreeLibrary(module);
  }
  EXPECT_LE(OpenHandles(), before + 5);
}

TEST(WiroxNoSaveLog, TheSecondBuildLacksOnlySaveLog) {
  WiroxBinding full, lacking;
  ASSERT_TRUE(full.Load(L"wirox.dll"));
  ASSERT_TRUE(lacking.Load(L"nosavelog\\wirox.dll"));
  EXPECT_NE(full.module, lacking.module);
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(lacking.module, path, MAX_PATH);
  EXPECT_NE(std::wstring(path).find(L"nosavelog"), std::wstring::npos);
  EXPECT_NE(full.SaveLog, nullptr);
  EXPECT_EQ(lacking.SaveLog, nullptr);
  for (WiroxBinding* w : {&full, &lacking}) {
    EXPECT_NE(w->ClientConnectEx2, nullptr);
    EXPECT_NE(w->ServerConnectEx2, nullptr);
    EXPECT_NE(w->ClientCloseEx2, nullptr);
    EXPECT_NE(w->ServerCloseEx2, nullptr);
    EXPECT_NE(w->SendRegisterEx2, nullptr);
    EXPECT_NE(w->ReadRegisterEx2, nullptr);
  }
  // The copy still talks to a scale.
  SimServer sim;
  ASSERT_TRUE(sim.Start({"127.0.11.100:3000"}));
  int connection = lacking.ClientConnectEx2("127.0.11.100", 3000, L"", 3);
  ASSERT_GT(connection, 0);
  std::string data = RegisterOf('n');
  EXPECT_EQ(lacking.SendRegisterEx2(connection, data.data(), 130, L"", 3), 1);
  EXPECT_EQ(lacking.ClientCloseEx2(connection, L""), 1);
}

}  // namespace
