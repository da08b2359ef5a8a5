// wirox.dll against the in-process simulator under Wine: connecting, each result code of
// SendRegisterEx2 as a scale's fault gives it, closing, and that every wait is bounded.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "scalesim/sim_server.h"
#include "tests/support/sim_start.h"
#include "tests/wirox/raw_peer_win32.h"
#include "tests/wirox/wirox_binding_win32.h"

namespace {

// Addresses of this program: 127.0.11.1 to 127.0.11.49.

std::string RegisterOf(char c) { return std::string(130, c); }

class WiroxSend : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(wirox.Load(L"wirox.dll")); }

  int Connect(const std::string& ip, int port, int k = 3) {
    return wirox.ClientConnectEx2(ip.c_str(), port, L"", k);
  }
  // Starts a scale at ip:3000 with `options` in `sim` and connects to it: the connection, or 0
  // when the scale did not start (the reason reported).
  int Open(SimServer& sim, const std::string& ip, const std::string& options = "") {
    const std::string error = StartScales(sim, {ip + ":3000" + (options.empty() ? "" : ":" + options)});
    if (!error.empty()) {
      ADD_FAILURE() << ip << ": " << error;
      return 0;
    }
    return Connect(ip, 3000);
  }
  int Send(int connection, char c, int k = 3) {
    std::string data = RegisterOf(c);
    return wirox.SendRegisterEx2(connection, data.data(), 130, L"", k);
  }

  WiroxBinding wirox;
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(WiroxSend, ConnectsToAListeningScaleOnly) {
  SimServer sim;
  std::string error;
  ASSERT_TRUE(sim.Start({"127.0.11.1:3000"}, &error)) << error;
  const struct {
    const char* ip;
    int port;
    bool connects;
    int failure;  // the result when it does not connect
  } cases[] = {
      {"127.0.11.1", 3000, true, 0},
      {"127.0.11.1", 3001, false, 0},   // nobody listens on this port
      {"127.0.11.2", 3000, false, 0},   // nor on this address
      {"127.0.11.1", 0, false, -2},
      {"127.0.11.1", 65536, false, -2},
      {"not.an.address", 3000, false, -2},
      {"", 3000, false, -2},
      {nullptr, 3000, false, -2},
  };
  for (const auto& c : cases) {
    auto start = std::chrono::steady_clock::now();
    int connection = wirox.ClientConnectEx2(c.ip, c.port, L"", 3);
    std::string where = std::string(c.ip ? c.ip : "(null)") + ":" + std::to_string(c.port);
    if (c.connects) {
      EXPECT_GT(connection, 0) << where;
      EXPECT_EQ(wirox.ClientCloseEx2(connection, L""), 1) << where;
    } else {
      EXPECT_EQ(connection, c.failure) << where;
      EXPECT_LT(SecondsSince(start), 2.5) << where << ": a refusal is no timeout";
    }
  }
}

TEST_F(WiroxSend, AConnectThatGetsNoAnswerEndsAfterTheTimeout) {
  // A listener that never accepts, its queue filled: further handshakes go unanswered.
  WSADATA data;
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
  SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(3200);
  a.sin_addr.s_addr = htonl(0x7f000b05);  // 127.0.11.5
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  std::vector<SOCKET> fillers;
  for (int i = 0; i < 8; ++i) {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    u_long on = 1;
    ioctlsocket(s, FIONBIO, &on);
    connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    fillers.push_back(s);
  }
  Sleep(200);
  auto start = std::chrono::steady_clock::now();
  int connection = Connect("127.0.11.5", 3200, 1);
  double took = SecondsSince(start);
  if (connection > 0) wirox.ClientCloseEx2(connection, L"");
  for (SOCKET s : fillers) closesocket(s);
  closesocket(listener);
  WSACleanup();
  // The system may take the handshake after all; then there is no unanswered connect to test.
  if (connection > 0) GTEST_SKIP() << "the listen queue did not fill";
  EXPECT_EQ(connection, -1);
  EXPECT_GE(took, 0.9);
  EXPECT_LT(took, 10.0);
}

TEST_F(WiroxSend, ResultCodesFollowTheScalesAnswers) {
  const struct {
    const char* options;
    const char* sends;             // registers sent in order, one character each
    std::vector<int> results;      // what each SendRegisterEx2 gives
    const char* held;              // what the scale holds at the end
  } cases[] = {
      {"", "abc", {1, 1, 1}, "abc"},
      {"nak=2", "abbc", {1, 0, 1, 1}, "abc"},
      {"nak2=1", "aaa", {0, 0, 1}, "a"},
      {"reject=2", "abc", {1, -2, 1}, "ac"},
      {"unknown=1", "ab", {-6, 1}, "b"},
      {"drop=2", "abb", {1, -4, -5}, "a"},  // lost: the handle is gone at once
  };
  int n = 10;
  for (const auto& c : cases) {
    std::string ip = "127.0.11." + std::to_string(n++);
    SimServer sim;
    int connection = Open(sim, ip, c.options);
    ASSERT_GT(connection, 0) << c.options;
    std::vector<int> results;
    for (const char* s = c.sends; *s; ++s) results.push_back(Send(connection, *s));
    EXPECT_EQ(results, c.results) << "options '" << c.options << "' sends " << c.sends;
    std::vector<std::string> held;
    for (const char* h = c.held; *h; ++h) held.push_back(RegisterOf(*h));
    EXPECT_EQ(sim.Accepted(0), held) << "options '" << c.options << "'";
    wirox.ClientCloseEx2(connection, L"");
  }
}

TEST_F(WiroxSend, ReconnectAfterADropSendsTheRegisterOnce) {
  SimServer sim;
  int connection = Open(sim, "127.0.11.20", "drop=2");
  ASSERT_GT(connection, 0);
  EXPECT_EQ(Send(connection, 'a'), 1);
  EXPECT_EQ(Send(connection, 'b'), -4);
  int again = Connect("127.0.11.20", 3000);  // the old handle is not closed, as the product does
  ASSERT_GT(again, 0);
  EXPECT_NE(again, connection);
  EXPECT_EQ(Send(again, 'b'), 1);
  EXPECT_EQ(Send(again, 'c'), 1);
  EXPECT_EQ(wirox.ClientCloseEx2(connection, L""), 0);  // released when it was lost
  EXPECT_EQ(wirox.ClientCloseEx2(again, L""), 1);
  EXPECT_EQ(sim.Accepted(0), (std::vector<std::string>{RegisterOf('a'), RegisterOf('b'), RegisterOf('c')}));
  EXPECT_EQ(sim.Connections(0), 2);
}

// A receive that timed out leaves its socket undefined on Windows: the connection is closed, and
// the next call on the same handle connects again before it sends.
TEST_F(WiroxSend, AReceiveTimeoutClosesAndTheNextCallConnectsAgain) {
  const struct {
    const char* scale;
    int repeat;       // the same register sent again on the same handle
    int accepted;     // registers the scale holds at the end
    const char* name;
  } cases[] = {
      {"127.0.11.21:3000:stall=1", -1, 1, "a register never answered"},
      {"127.0.11.25:3000:stallonce=1", 1, 2, "a register answered on its second attempt"},
  };
  for (const auto& c : cases) {
    SimServer sim;
    ASSERT_TRUE(sim.Start({c.scale})) << c.name;
    int connection = Connect(std::string(c.scale).substr(0, 11), 3000);
    ASSERT_GT(connection, 0) << c.name;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Send(connection, 'a', 1), -1) << c.name;
    double took = SecondsSince(start);
    EXPECT_GE(took, 0.9) << c.name;
    EXPECT_LT(took, 10.0) << c.name;
    EXPECT_EQ(Send(connection, 'a', 1), c.repeat) << c.name;
    EXPECT_EQ(Send(connection, 'b', 3), 1) << c.name << ": the handle stays usable";
    EXPECT_EQ(wirox.ClientCloseEx2(connection, L""), 1) << c.name;
    EXPECT_EQ(sim.Accepted(0).size(), static_cast<std::size_t>(c.accepted)) << c.name;
    // One connection per call that followed a timeout.
    EXPECT_EQ(sim.Connections(0), c.repeat == -1 ? 3 : 2) << c.name;
  }
}

TEST_F(WiroxSend, AConnectionThatCannotBeHadAgainAfterATimeoutIsLost) {
  SimServer sim;
  int connection = Open(sim, "127.0.11.26", "stall=1");
  ASSERT_GT(connection, 0);
  EXPECT_EQ(Send(connection, 'a', 1), -1);
  sim.Stop();  // the scale is gone: connecting again is refused
  EXPECT_EQ(Send(connection, 'a', 1), -5);
  EXPECT_EQ(wirox.ClientCloseEx2(connection, L""), 0) << "a lost connection is already released";
}

TEST_F(WiroxSend, ALateAnswerIsNotTakenForTheNextOne) {
  SimServer sim;
  int connection = Open(sim, "127.0.11.22", "delay=1500");
  ASSERT_GT(connection, 0);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Send(connection, 'a', 1), -1);
  EXPECT_GE(SecondsSince(start), 0.9);
  // The answer to 'a' goes to the closed connection; 'b' waits for its own on a new one.
  start = std::chrono::steady_clock::now();
  EXPECT_EQ(Send(connection, 'b', 5), 1);
  EXPECT_GE(SecondsSince(start), 1.4);
  EXPECT_EQ(sim.Connections(0), 2);
  wirox.ClientCloseEx2(connection, L"");
}

TEST_F(WiroxSend, ResetAndGarbageCountAsALostConnection) {
  const struct {
    PeerAction action;
    int result;
    int orResult;  // Wine reports a reset that arrives while receiving as an end of stream
    const char* name;
  } cases[] = {
      {PeerAction::ResetAtOnce, -3, -3, "reset before the request is written"},
      {PeerAction::Reset, -3, -4, "reset while the answer is awaited"},
      {PeerAction::Garbage, -3, -3, "bytes that are not frames"},
      {PeerAction::Accept, 1, 1, "a proper answer"},
  };
  int port = 3100;
  for (const auto& c : cases) {
    RawPeer peer;
    ASSERT_TRUE(peer.Listen("127.0.11.23", port, c.action)) << c.name;
    int connection = Connect("127.0.11.23", port++);
    ASSERT_GT(connection, 0) << c.name;
    if (c.action == PeerAction::ResetAtOnce) Sleep(300);  // let the reset arrive first
    int r = Send(connection, 'a');
    EXPECT_TRUE(r == c.result || r == c.orResult) << c.name << ": " << r;
    int closed = wirox.ClientCloseEx2(connection, L"");
    EXPECT_EQ(closed, c.result == 1 ? 1 : 0) << c.name << ": a lost connection is already released";
    EXPECT_TRUE(peer.Done()) << c.name;
  }
}

TEST_F(WiroxSend, BadArgumentsAndClosedHandles) {
  SimServer sim;
  int connection = Open(sim, "127.0.11.24");
  ASSERT_GT(connection, 0);
  std::string data = RegisterOf('a');
  EXPECT_EQ(wirox.SendRegisterEx2(connection, nullptr, 130, L"", 3), -2);
  EXPECT_EQ(wirox.SendRegisterEx2(connection, data.data(), 0, L"", 3), -2);
  EXPECT_EQ(wirox.SendRegisterEx2(connection, data.data(), -1, L"", 3), -2);
  EXPECT_EQ(wirox.SendRegisterEx2(connection, data.data(), 129, L"", 3), -2);  // the scale says malformed
  EXPECT_EQ(wirox.SendRegisterEx2(connection, data.data(), 130, nullptr, 3), 1);
  EXPECT_EQ(wirox.SendRegisterEx2(connection, data.data(), 130, L"", 0), 1);  // k below 1 means 3
  EXPECT_EQ(wirox.ClientCloseEx2(connection, L""), 1);
  EXPECT_EQ(wirox.ClientCloseEx2(connection, L""), 0);
  EXPECT_EQ(wirox.SendRegisterEx2(connection, data.data(), 130, L"", 3), -5);
  EXPECT_EQ(wirox.SendRegisterEx2(0, data.data(), 130, L"", 3), -5);
  EXPECT_EQ(wirox.SendRegisterEx2(123456, data.data(), 130, L"", 3), -5);
  EXPECT_EQ(wirox.ClientCloseEx2(-7, L""), 0);
  EXPECT_EQ(sim.Accepted(0).size(), 2u);
}

}  // namespace
