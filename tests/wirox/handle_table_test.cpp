// The link library's handle table under many threads (built with ThreadSanitizer): every handle
// is unique while open, Find never sees a removed object, and a handle is closed exactly once.
#include "wirox/handle_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace {

struct Item {
  explicit Item(int o) : owner(o) {}
  int owner;
};

TEST(HandleTable, HandlesArePositiveUniqueAndNotReusedSoon) {
  HandleTable<Item> table;
  int a = table.Add(std::make_shared<Item>(1));
  int b = table.Add(std::make_shared<Item>(2));
  EXPECT_GT(a, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(table.Find(a)->owner, 1);
  EXPECT_EQ(table.Remove(a)->owner, 1);
  EXPECT_EQ(table.Remove(a), nullptr);
  EXPECT_EQ(table.Find(a), nullptr);
  int c = table.Add(std::make_shared<Item>(3));
  EXPECT_NE(c, a) << "a closed handle must not name the next connection at once";
  EXPECT_EQ(table.Find(0), nullptr);
  EXPECT_EQ(table.Find(-1), nullptr);
  EXPECT_EQ(table.Size(), 2u);
}

TEST(HandleTable, ManyThreadsOpenUseAndCloseAtOnce) {
  HandleTable<Item> table;
  const int kThreads = 16, kRounds = 2000;
  std::atomic<int> wrongOwner{0}, doubleRemove{0};
  std::vector<std::vector<int>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int r = 0; r < kRounds; ++r) {
        int h = table.Add(std::make_shared<Item>(t));
        seen[t].push_back(h);
        auto found = table.Find(h);
        if (!found || found->owner != t) ++wrongOwner;
        table.Find(h + 1);  // someone else's, maybe: only its lifetime matters here
        if (!table.Remove(h)) ++doubleRemove;
        if (table.Remove(h)) ++doubleRemove;
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(wrongOwner.load(), 0);
  EXPECT_EQ(doubleRemove.load(), 0);
  EXPECT_EQ(table.Size(), 0u);
  std::set<int> all;
  for (const auto& s : seen) all.insert(s.begin(), s.end());
  EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kRounds));
}

}  // namespace
