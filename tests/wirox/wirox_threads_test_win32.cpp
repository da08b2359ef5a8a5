// Many connections from many threads at once through one loaded wirox.dll: every register
// reaches its scale once and in its thread's order, a handle shared by threads works, and a close
// from one thread wakes another waiting on the same connection.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

#include "scalesim/sim_server.h"
#include "tests/support/sim_start.h"
#include "tests/wirox/wirox_binding_win32.h"

namespace {

// Addresses of this program: 127.0.11.50 to 127.0.11.79.

// A register that names its thread and its number, so the scale's list can be checked.
std::string Tagged(int thread, int number) {
  std::string data(130, '0');
  std::string tag = std::to_string(thread) + "/" + std::to_string(number) + "/";
  data.replace(0, tag.size(), tag);
  return data;
}

// wirox.dll loaded and scales simulated for it.
struct WiroxThreads : ::testing::Test {
  WiroxBinding wirox;
  SimServer sim;

  // "" once wirox.dll is loaded and every scale ("ip:port[:options]") listens, else why not.
  std::string Start(const std::vector<std::string>& scales) {
    if (!wirox.Load(L"wirox.dll")) return "wirox.dll did not load";
    return StartScales(sim, scales);
  }
};

TEST_F(WiroxThreads, ManyThreadsWithConnectionsOfTheirOwn) {
  const int kScales = 8, kThreads = 48, kRegisters = 25;
  std::vector<std::string> texts;
  for (int s = 0; s < kScales; ++s) texts.push_back("127.0.11." + std::to_string(50 + s) + ":3000");
  ASSERT_EQ(Start(texts), "");

  std::vector<int> failures(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      std::string ip = "127.0.11." + std::to_string(50 + t % kScales);
      int connection = wirox.ClientConnectEx2(ip.c_str(), 3000, L"", 3);
      if (connection <= 0) {
        failures[t] = 1000 + connection;
        return;
      }
      for (int r = 0; r < kRegisters; ++r) {
        std::string data = Tagged(t, r);
        if (wirox.SendRegisterEx2(connection, data.data(), 130, L"", 3) != 1) ++failures[t];
      }
      if (wirox.ClientCloseEx2(connection, L"") != 1) ++failures[t];
    });
  for (auto& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;

  for (int s = 0; s < kScales; ++s) {
    std::vector<std::string> held = sim.Accepted(s);
    EXPECT_EQ(held.size(), static_cast<std::size_t>(kThreads / kScales * kRegisters)) << "scale " << s;
    // Each thread's registers in its own order, interleaved with the others'.
    std::map<int, int> next;
    for (const std::string& data : held) {
      int thread = std::stoi(data);
      int number = std::stoi(data.substr(data.find('/') + 1));
      EXPECT_EQ(thread % kScales, s) << data.substr(0, 10);
      EXPECT_EQ(number, next[thread]++) << "scale " << s << " thread " << thread;
    }
  }
}

TEST_F(WiroxThreads, ThreadsSharingOneConnectionTakeTurns) {
  ASSERT_EQ(Start({"127.0.11.60:3000"}), "");
  int connection = wirox.ClientConnectEx2("127.0.11.60", 3000, L"", 3);
  ASSERT_GT(connection, 0);
  std::atomic<int> accepted{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([&, t] {
      for (int r = 0; r < 20; ++r) {
        std::string data = Tagged(t, r);
        if (wirox.SendRegisterEx2(connection, data.data(), 130, L"", 3) == 1) ++accepted;
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(accepted.load(), 120);
  EXPECT_EQ(sim.Accepted(0).size(), 120u);
  EXPECT_EQ(wirox.ClientCloseEx2(connection, L""), 1);
}

TEST_F(WiroxThreads, CloseWakesAThreadWaitingOnTheConnection) {
  ASSERT_EQ(Start({"127.0.11.61:3000:stall=1"}), "");
  int connection = wirox.ClientConnectEx2("127.0.11.61", 3000, L"", 3);
  ASSERT_GT(connection, 0);
  int result = 99;
  double took = 0;
  std::thread waiter([&] {
    auto start = std::chrono::steady_clock::now();
    std::string data = Tagged(0, 0);
    result = wirox.SendRegisterEx2(connection, data.data(), 130, L"", 20);
    took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  });
  Sleep(300);
  EXPECT_EQ(wirox.ClientCloseEx2(connection, L""), 1);
  waiter.join();
  EXPECT_TRUE(result == -3 || result == -4) << result;
  EXPECT_LT(took, 10.0) << "the waiter should not sit out its 20 s";
}

}  // namespace
