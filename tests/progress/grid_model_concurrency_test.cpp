// The grid model under the threads of a real batch: workers writing their rows while the window
// thread adds rows, reads cells as the painter does, and finally unregisters the grid. Built with
// ThreadSanitizer too, which reports any access the lock does not cover.
#include "progress/grid_model.h"

#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>
#include "tests/progress/fake_window_calls.h"

namespace {

enum { kWorkers = 8 };

class GridModelConcurrencyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallFakeWindowCalls(std::this_thread::get_id());
    window_ = FakeHandle(1);
    RegisterGrid(window_, FakeHandle(2));
    CreateGridColumns(window_, 7);
    dataGrid.gridWindow = window_;
  }
  void TearDown() override {
    UnregisterGrid(window_);
    dataGrid.gridWindow = nullptr;
    SetGridWindowCalls(nullptr);
  }
  GridHandle window_;
};

// What the painter does on the window thread: copy the texts under the lock.
std::size_t CopyAllCells(GridHandle window) {
  GridLockGuard guard(GridLock());
  GridRecord* record = FindGrid(window);
  if (!record) return 0;
  std::size_t characters = 0;
  for (int r = 0; r < record->rowCount; ++r)
    for (int c = 0; c < record->columnCount; ++c)
      characters += std::basic_string<WideChar>(record->rows[r].cells[c].get()).size();
  return characters;
}

TEST_F(GridModelConcurrencyTest, WorkersWriteWhileTheWindowThreadAddsPaintsAndUnregisters) {
  std::atomic<bool> unregistered{false};
  std::atomic<int> writesAfterUnregister{0};
  std::atomic<int> workersWriting{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&, w] {
      // Texts of changing length, so that cells are reallocated while others read them.
      const WideChar* texts[] = {BX_W("1 / 100"), BX_W("10 / 100"), BX_W("OK"), BX_W("SEND_ERROR"),
                                 BX_W("")};
      bool counted = false;
      for (int i = 0; writesAfterUnregister.load() < 2000; ++i) {
        bool after = unregistered.load();
        int done = SetCellText(5, w, texts[i % 5]);
        done += SetCellText(6, w, texts[(i + 2) % 5]);
        SetRowColor(w, i % 2 ? 0x0000FF : 0x00FF00);
        RefreshGrid();
        if (done == 2 && !counted) {
          counted = true;
          workersWriting.fetch_add(1);
        }
        if (after) {
          EXPECT_EQ(done, 0) << "worker " << w << " wrote into an unregistered grid";
          writesAfterUnregister.fetch_add(1);
        }
      }
    });
  }
  // Rows appear while the workers already write, as the progress window adds them late.
  for (int r = 0; r < kWorkers; ++r) {
    ASSERT_EQ(AddRow(BX_W("Item")), 1);
    CopyAllCells(window_);
    std::this_thread::yield();
  }
  // Paint until every worker has written into its row at least once (threads start slowly on a
  // busy machine), then unregister while they go on.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (int i = 0; i < 200 || workersWriting.load() < kWorkers; ++i) {
    CopyAllCells(window_);
    TakeGridChanged(window_);
    if (std::chrono::steady_clock::now() > deadline) break;
  }
  EXPECT_EQ(workersWriting.load(), kWorkers);
  UnregisterGrid(window_);
  unregistered = true;
  for (std::thread& worker : workers) worker.join();

  EXPECT_EQ(CopyAllCells(window_), 0u);
  EXPECT_EQ(FakeLog().released.size(), 1u);
  EXPECT_EQ(FakeLog().repaints, 0) << "no worker repainted from its own thread";
}

TEST_F(GridModelConcurrencyTest, GridsComeAndGoWhileWorkersWrite) {
  // The window thread replaces the current grid again and again, as repeated batches do.
  std::atomic<bool> stop{false};
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w)
    workers.emplace_back([&, w] {
      while (!stop.load()) {
        SetCellText(6, w % 2, BX_W("CONN_ERROR"));
        SetRowColor(w % 2, 0x0000FF);
        RefreshGrid();
      }
    });
  for (int round = 0; round < 300; ++round) {
    GridHandle window = FakeHandle(10 + round % 3);
    RegisterGrid(window, FakeHandle(2));
    CreateGridColumns(window, 7);
    dataGrid.gridWindow = window;
    AddRow(BX_W("a"));
    AddRow(BX_W("b"));
    CopyAllCells(window);
    UnregisterGrid(window);
  }
  stop = true;
  for (std::thread& worker : workers) worker.join();
  EXPECT_EQ(FakeLog().released.size(), 300u);
}

}  // namespace
