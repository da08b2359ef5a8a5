// Writes and refreshes from threads other than the grid's: they return without the window thread
// handling anything, and only mark the grid, whose host's tick shows the marked changes
// (ShowMarkedChanges). Also the screenshot for people to look at.
#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include <thread>
#include "progress/progress_rows.h"
#include "progress/progress_window_shape.h"
#include "tests/progress/grid_test_grid_win32.h"

namespace {

// Runs `work` on another thread and waits for it without handling any message: work that waited
// for the window thread would not finish in time.
bool RunElsewhereWithoutPumping(const std::function<void()>& work) {
  // Manual-reset and initially unsignalled, so it stays set once the worker has finished.
  HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread worker([&] {
    work();
    SetEvent(done);
  });
  // A plain wait dispatches no messages, not even those sent from other threads. Work that calls
  // SendMessage to a window of this thread therefore blocks, and the wait ends after ten seconds
  // with a false result.
  bool finished = WaitForSingleObject(done, 10000) == WAIT_OBJECT_0;
  if (!finished) PumpMessages(1000);  // let a stuck worker end before joining it
  // The join comes before the handle is closed because the worker still uses it in SetEvent.
  worker.join();
  CloseHandle(done);
  return finished;
}

// Reads the flag under the grid lock. The grid must still have its record, since ReadGrid
// dereferences what FindGrid returns.
bool Changed(HWND grid) { return ReadGrid(grid, [](GridRecord& r) { return r.changed; }); }

TEST(GridRefresh, AnotherThreadsRefreshReturnsAtOnceAndShowsWhenTheMarksAreCarriedOut) {
  TestGrid t(3);
  // Lets paints left over from the setup finish, so that the white pixel below is a settled
  // starting point.
  PumpMessages(100);
  POINT p = t.FillPoint(0, 0);
  ASSERT_EQ(t.Screen().At(p.x, p.y), kWhite);
  ASSERT_TRUE(RunElsewhereWithoutPumping([] {
    SetCellText(6, 0, L"SEND_ERROR");
    SetRowColor(0, kRed);
    RefreshGrid();
    UpdateScrollBars(GridWindow());
  }));
  // Gives any paint request the worker might have queued time to arrive. If the pixel is still
  // white after this, the calls left nothing but the mark.
  PumpMessages(100);
  EXPECT_EQ(t.Screen().At(p.x, p.y), kWhite) << "nothing is painted by the other thread";
  EXPECT_TRUE(Changed(t.grid));
  EXPECT_TRUE(ShowMarkedChanges(t.grid));
  EXPECT_EQ(t.Screen().At(p.x, p.y), kRed) << "carrying out the marks paints it";
  EXPECT_FALSE(Changed(t.grid));
  EXPECT_FALSE(ShowMarkedChanges(t.grid)) << "once";
}

TEST(GridRefresh, OnTheWindowThreadChangesShowAtOnce) {
  TestGrid t(3);
  // No refresh follows on purpose: on the window thread the new row colour must be visible in the
  // next capture.
  SetRowColor(1, kGreen);
  POINT p = t.FillPoint(0, 1);
  EXPECT_EQ(t.Screen().At(p.x, p.y), kGreen);
  RECT status = t.Inside(6, 2);
  Capture before = t.Screen();
  SetCellText(6, 2, L"CONN_ERROR");
  RefreshGrid();
  Capture after = t.Screen();
  int differing = 0;
  // Where the glyphs fall depends on the font, so any changed pixel inside the status cell counts
  // as the new text.
  for (int y = status.top; y < status.bottom; ++y)
    for (int x = status.left; x < status.right; ++x) differing += before.At(x, y) != after.At(x, y);
  EXPECT_GT(differing, 0) << "the new status text is drawn";
  EXPECT_FALSE(Changed(t.grid));
}

TEST(GridRefresh, ScrollBarsAskedForElsewhereFollowWhenTheMarksAreCarriedOut) {
  TestGrid t(3);
  ASSERT_FALSE(GetWindowLongW(t.grid, GWL_STYLE) & WS_HSCROLL);
  ASSERT_TRUE(RunElsewhereWithoutPumping([] {
    // The columns grow from 700 pixels, which fit into 760, to 600 + 400 = 1000, which need a
    // horizontal bar.
    SetColumn(6, L"Status", 400);
    UpdateScrollBars(GridWindow());
  }));
  PumpMessages(100);
  EXPECT_FALSE(GetWindowLongW(t.grid, GWL_STYLE) & WS_HSCROLL);
  EXPECT_TRUE(ShowMarkedChanges(t.grid));
  EXPECT_TRUE(GetWindowLongW(t.grid, GWL_STYLE) & WS_HSCROLL);
}

TEST(GridRefresh, WorkersWritingWhileTheGridIsDestroyedDoNoHarm) {
  TestGrid t(8);
  std::atomic<bool> destroyed{false};
  std::atomic<bool> stop{false};
  std::atomic<int> lateWrites{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < 8; ++w)
    workers.emplace_back([&, w] {
      for (int i = 0; !stop.load(); ++i) {
        // Read before the write, so only writes that begin after the destruction has finished can
        // count as late. One that overlaps DestroyWindow may still succeed without failing the
        // test.
        bool after = destroyed.load();
        std::wstring progress = std::to_wstring(i) + L" / 1000";
        int written = SetCellText(5, w, progress.c_str());
        SetRowColor(w, i % 2 ? kRed : kGreen);
        RefreshGrid();
        if (after && written) lateWrites.fetch_add(1);
      }
    });
  // The host's ticks repaint while they write.
  for (int tick = 0; tick < 8; ++tick) {
    ShowMarkedChanges(t.grid);
    PumpMessages(40);
  }
  // Called here because only the thread that created a window can destroy it. `destroyed` is set
  // after the call returns, while the workers are still writing.
  DestroyWindow(t.grid);
  destroyed = true;
  // For another 100 ms the workers keep calling into a grid that is gone, which is the situation
  // under test.
  PumpMessages(100);
  stop = true;
  for (std::thread& worker : workers) worker.join();
  EXPECT_FALSE(HasRecord(t.grid));
  EXPECT_EQ(lateWrites.load(), 0);
}

TEST(GridRefresh, ScreenshotOfAProgressGrid) {
  // The progress window's shape for three scales, without its summary line.
  ProgressWindowSize size = ProgressWindowSizeFor(
      3, ProgressColumnsWidth(), {GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CXEDGE)});
  RECT frame = {0, 0, size.clientWidth, size.height};
  // Only the width is taken from the adjusted frame. TestParent expects outer dimensions, and
  // `size.height` is passed to it unchanged.
  AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
  TestParent parent(frame.right - frame.left, size.height);
  RECT client;
  GetClientRect(parent.window(), &client);
  GridRect place = ProgressGridPlace(client.right, client.bottom);
  ASSERT_EQ(CreateGrid(parent.window(), place.left, place.top, place.right, place.bottom), 1);
  HWND grid = GridWindow();
  const wchar_t* titles[] = {L"Master Address", L"Scale IP", L"Tx port", L"Rx port",
                             L"Model",          L"Registers", L"Status"};
  for (int c = 0; c < kProgressColumnCount; ++c) SetColumn(c, titles[c], kProgressColumns[c].width);
  // Starts from the font in use and changes only its weight, so face and size stay as they were.
  LOGFONTW header{};
  GetHeaderFont(header);
  header.lfWeight = FW_BOLD;
  SetHeaderFont(header);
  const wchar_t* rows[][7] = {
      {L"01", L"127.0.0.11", L" 3001", L" 3002", L"Counter scale", L"10 / 10", L"OK"},
      {L"02", L"127.0.0.12", L" 3001", L" 3002", L"Counter scale", L"0 / 10", L"CONN_ERROR"},
      {L"03", L"127.0.0.13", L" 3001", L" 3002", L"Hanging scale", L"4 / 10", L" "},
  };
  for (int r = 0; r < 3; ++r) {
    // The row has to exist before its cells are written. SetCellText takes the column first,
    // whereas the table is indexed by row first.
    AddRow(L"Item");
    for (int c = 0; c < 7; ++c) SetCellText(c, r, rows[r][c]);
  }
  SetRowColor(0, kColorSent);
  SetRowColor(1, kColorFailed);
  ResizeGrid();
  RECT first{};
  ASSERT_TRUE(GetFirstRowRect(grid, first));
  // Neighbouring rows share a border line, so they repeat every height - 1 pixels. The click below
  // lands five pixels under the top of row 2, which the focus check at the end confirms.
  const int pitch = first.bottom - first.top - 1;
  SendMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(400, first.top + 2 * pitch + 5));
  SendMessageW(grid, WM_LBUTTONUP, 0, ClientPoint(400, first.top + 2 * pitch + 5));
  PumpMessages(100);
  Capture shot = Capture::FromScreen(parent.window());  // the parent's client area, grid included
  EXPECT_TRUE(shot.SavePng("grid_screenshot.png"));
  EXPECT_EQ(ReadGrid(grid, [](GridRecord& r) { return r.focusRow; }), 2);
}

}  // namespace
