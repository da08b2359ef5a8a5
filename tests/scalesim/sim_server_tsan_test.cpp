// The simulator's thread against the threads that read what it holds, under ThreadSanitizer:
// clients store while the test reads Accepted, Counted, Connections and IdleSeconds, then stops.
#include "scalesim/sim_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/scalesim/sim_test_client.h"

namespace {

// Addresses of this program: 127.0.1.150 to 127.0.1.153.

TEST(SimServerThreads, ReadersRaceTheServingThreadSafely) {
  SimServer sim;
  std::string error;
  ASSERT_TRUE(sim.Start({"127.0.1.150:3000", "127.0.1.151:3000:nak=3", "127.0.1.152:3000:drop=2",
                         "127.0.1.153:3000:delay=5"},
                        &error))
      << error;
  // Both are shared between threads; as plain variables they would be data races themselves.
  std::atomic<bool> done{false};
  std::atomic<int> failures{0};
  std::vector<std::thread> clients;
  // The index is captured by value because the loop changes it while the threads run.
  for (int s = 0; s < 4; ++s)
    clients.emplace_back([&, s] {
      std::string ip = "127.0.1.15" + std::to_string(s);
      SimTestClient client;
      if (!client.Connect(ip, 3000)) {
        ++failures;
        return;
      }
      for (int r = 0; r < 40; ++r) {
        std::string data = RegisterOf(static_cast<char>('a' + r % 26));
        // Letters repeat after 26 rounds, so the round number in the last byte keeps all 40
        // registers distinct.
        data[129] = static_cast<char>(r);
        Reply reply = client.Store(data);
        // One resend is enough for each fault: nak=3 refuses once, and drop=2 closes once and
        // needs a reconnect first.
        if (reply == Reply::Refused) reply = client.Store(data);
        if (reply == Reply::Closed && client.Connect(ip, 3000)) reply = client.Store(data);
        if (reply != Reply::Accepted) ++failures;
      }
    });
  std::thread reader([&] {
    while (!done.load())
      for (std::size_t s = 0; s < 4; ++s) {
        // The results are dropped; only the concurrent access matters.
        sim.Accepted(s);
        sim.Counted(s);
        sim.Connections(s);
        sim.IdleSeconds();
      }
  });
  for (auto& c : clients) c.join();
  // Set after the clients end, so the reader overlaps all their Stores; without it the join would
  // never return.
  done = true;
  reader.join();
  EXPECT_EQ(failures.load(), 0);
  for (std::size_t s = 0; s < 4; ++s) {
    EXPECT_EQ(sim.Accepted(s).size(), 40u) << s;
    EXPECT_EQ(sim.Counted(s), 40) << s;
  }
  EXPECT_EQ(sim.Connections(2), 2);
  sim.Stop();
}

}  // namespace
