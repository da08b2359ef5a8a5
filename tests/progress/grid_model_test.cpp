// The grid model without a window: registry limits, index checks, the cell storage rule, the row
// limit, notifications, and where refreshes go depending on the calling thread.
#include "progress/grid_model.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>
#include "tests/progress/fake_window_calls.h"

namespace {

// A string of the model's own character type, so that expectations compare texts by content; two
// bare WideChar pointers would be compared by address.
typedef std::basic_string<WideChar> WideString;

// Converts char by char, which suits plain ASCII literals only; the text ends before the
// terminating zero.
WideString Wide(const char* text) { return WideString(text, text + std::char_traits<char>::length(text)); }

// The tests share the global dataGrid and the installed window calls, so each one starts and ends
// with no current grid. They run on the thread named as the window thread, and work from other
// threads needs a std::thread.
class GridModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallFakeWindowCalls(std::this_thread::get_id());
    dataGrid.gridWindow = nullptr;
  }
  void TearDown() override {
    // Unregistering comes before the fake calls are removed, since released records are reported
    // to their log. A handle that a test has already unregistered may come up again here, which
    // does nothing.
    for (GridHandle window : made_) UnregisterGrid(window);
    dataGrid.gridWindow = nullptr;
    SetGridWindowCalls(nullptr);
  }

  // Registers fake window n with `columns` columns and makes it the current grid.
  GridHandle MakeGrid(int n, int columns = 7) {
    GridHandle window = FakeHandle(n);
    // The result is not checked, so that a test can also ask for a grid the full registry refuses;
    // the handle becomes the current one either way.
    RegisterGrid(window, Parent(n));
    CreateGridColumns(window, columns);
    made_.push_back(window);
    dataGrid.gridWindow = window;
    return window;
  }
  // The offset keeps parents apart from grids: grid 1 has parent handle 1001, so a notification
  // that mixed up the two would show.
  static GridHandle Parent(int n) { return FakeHandle(1000 + n); }

  // Copies the text while the lock is held, so the result outlives later writes. Without a record
  // it is empty, which differs from a blank cell's single space. The indices are not checked and
  // must exist.
  static WideString Cell(int column, int row) {
    GridLockGuard guard(GridLock());
    GridRecord* record = FindGrid(dataGrid.gridWindow.load());
    return record ? WideString(record->rows[row].cells[column].get()) : WideString();
  }
  // Returns the cell's address for comparison only. The lock is gone on return and the next write
  // may replace the storage, so don't read through it. The current grid must have a record.
  static const WideChar* Storage(int column, int row) {
    GridLockGuard guard(GridLock());
    return FindGrid(dataGrid.gridWindow.load())->rows[row].cells[column].get();
  }
  // Runs `read` on the current grid's record under the lock and returns its result by value. The
  // record is dereferenced unchecked, so a registered grid must be current.
  template <typename F>
  static auto Read(F read) {
    GridLockGuard guard(GridLock());
    return read(*FindGrid(dataGrid.gridWindow.load()));
  }

  std::vector<GridHandle> made_;
};

TEST_F(GridModelTest, EveryOperationDoesNothingWithoutAGrid) {
  // Never created, and a handle whose record is gone: both find nothing.
  const GridHandle windows[] = {nullptr, FakeHandle(77)};
  for (GridHandle window : windows) {
    dataGrid.gridWindow = window;
    SCOPED_TRACE(window ? "stale handle" : "no grid");
    EXPECT_EQ(SetCellText(6, 0, BX_W("OK")), 0);
    EXPECT_EQ(SetColumn(0, BX_W("Title"), 80), 0);
    EXPECT_EQ(AddRow(BX_W("Item0")), 0);
    EXPECT_EQ(GridRowCount(), 0);
    SetRowColor(0, 0x00FF00);
    RefreshGrid();
    EXPECT_FALSE(TakeGridChanged(window));
  }
  FakeWindowLog log = FakeLog();
  EXPECT_TRUE(log.notifications.empty());
  EXPECT_EQ(log.repaints, 0);
  EXPECT_EQ(log.scrollBarUpdates, 0);
}

TEST_F(GridModelTest, ColumnsAreGivenOnceAsSevenBlankLeftAlignedColumns) {
  GridHandle window = MakeGrid(1);
  EXPECT_EQ(CreateGridColumns(window, 7), 0) << "a second set of columns";
  Read([](GridRecord& r) {
    EXPECT_EQ(r.columnCount, 7);
    for (int c = 0; c < 7; ++c) {
      EXPECT_EQ(WideString(r.columns[c].title), Wide(" ")) << "column " << c;
      EXPECT_EQ(r.columns[c].width, 50) << "column " << c;
      EXPECT_EQ(r.columns[c].format, 0) << "column " << c;
      EXPECT_FALSE(r.columns[c].pressed) << "column " << c;
    }
    EXPECT_EQ(r.focusRow, -1);
    EXPECT_EQ(r.focusColumn, -1);
    EXPECT_EQ(r.activeColumn, -1);
    return 0;
  });
}

TEST_F(GridModelTest, IndicesOutsideTheGridAreRefused) {
  MakeGrid(1);
  ASSERT_EQ(AddRow(BX_W("a")), 1);
  ASSERT_EQ(AddRow(BX_W("b")), 1);
  struct Case {
    int column, row, expected;
  };
  // With 7 columns and 2 rows the valid indices are 0 to 6 and 0 to 1. The cases take both far
  // corners, one step beyond each edge, and both indices wrong together.
  const Case cases[] = {
      {0, 0, 1}, {6, 1, 1}, {7, 0, 0}, {-1, 0, 0}, {0, 2, 0}, {0, -1, 0}, {-1, -1, 0}, {7, 2, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SetCellText(c.column, c.row, BX_W("x")), c.expected)
        << "column " << c.column << ", row " << c.row;
  const int columns[] = {-1, 7, 100};
  for (int column : columns) EXPECT_EQ(SetColumn(column, BX_W("t"), 10), 0) << "column " << column;

  // SetRowColor returns nothing, so a refusal shows only in its effects: no repaint, and both rows
  // still in their initial white.
  const int rows[] = {-1, 2, 32000};
  for (int row : rows) SetRowColor(row, 0x0000FF);
  EXPECT_EQ(FakeLog().repaints, 0);
  Read([](GridRecord& r) {
    for (const GridRow& row : r.rows) EXPECT_EQ(row.color, 0xFFFFFFu);
    return 0;
  });
}

TEST_F(GridModelTest, AddRowFillsTheRowAndNotifiesTheParent) {
  GridHandle window = MakeGrid(1);
  EXPECT_EQ(GridRowCount(), 0);
  ASSERT_EQ(AddRow(BX_W("Item0")), 1);
  ASSERT_EQ(AddRow(BX_W("")), 1);
  // A null label still adds a row, whereas SetCellText refuses a null text and returns 0.
  ASSERT_EQ(AddRow(nullptr), 1);
  EXPECT_EQ(GridRowCount(), 3);
  EXPECT_EQ(Cell(0, 0), Wide("Item0"));
  EXPECT_EQ(Cell(0, 1), Wide(" ")) << "an empty label leaves the space";
  EXPECT_EQ(Cell(0, 2), Wide(" "));
  Read([](GridRecord& r) {
    for (int row = 0; row < 3; ++row) {
      EXPECT_EQ(r.rows[row].color, 0xFFFFFFu) << "row " << row;
      EXPECT_FALSE(r.rows[row].selected) << "row " << row;
      for (int c = 0; c < 7; ++c) {
        // Format 1 is the centred one, and a new row has it in every column, not just in the
        // labelled one.
        EXPECT_EQ(r.rows[row].formats[c], 1) << "row " << row << " column " << c;
        if (c > 0) {
          EXPECT_EQ(WideString(r.rows[row].cells[c].get()), Wide(" ")) << "column " << c;
        }
      }
    }
    return 0;
  });
  FakeWindowLog log = FakeLog();
  ASSERT_EQ(log.notifications.size(), 3u);
  for (const Notification& n : log.notifications) {
    EXPECT_EQ(n.parent, Parent(1));
    EXPECT_EQ(n.code, GN_ROWADDED);
    EXPECT_EQ(n.grid, window);
  }
  EXPECT_EQ(log.repaints, 0) << "AddRow leaves the repaint to its caller";
}

// A write takes new storage only if its text is longer than the one now in the cell. The lengths
// here run 6, 2, 4, then 1 for the stored space: 2 fits in 6, 4 exceeds 2 and moves the cell, 1
// fits in 4.
TEST_F(GridModelTest, CellStorageGrowsOnlyForALongerTextThanTheCellHolds) {
  MakeGrid(1);
  ASSERT_EQ(AddRow(BX_W("r")), 1);
  ASSERT_EQ(SetCellText(5, 0, BX_W("sixsix")), 1);
  const WideChar* six = Storage(5, 0);
  ASSERT_EQ(SetCellText(5, 0, BX_W("ab")), 1);
  EXPECT_EQ(Storage(5, 0), six) << "a shorter text keeps the storage";
  EXPECT_EQ(Cell(5, 0), Wide("ab"));
  // Longer than the two characters held, though shorter than the room for six.
  ASSERT_EQ(SetCellText(5, 0, BX_W("four")), 1);
  EXPECT_NE(Storage(5, 0), six) << "compared with the text held, not the room";
  EXPECT_EQ(Cell(5, 0), Wide("four"));

  const WideChar* four = Storage(5, 0);
  ASSERT_EQ(SetCellText(5, 0, BX_W("")), 1);
  EXPECT_EQ(Cell(5, 0), Wide(" ")) << "the empty text stores one space";
  EXPECT_EQ(Storage(5, 0), four);

  EXPECT_EQ(SetCellText(5, 0, nullptr), 0);
  EXPECT_EQ(Cell(5, 0), Wide(" ")) << "a null text leaves the cell";
}

TEST_F(GridModelTest, WritesSetTheCellCentred) {
  MakeGrid(1);
  ASSERT_EQ(AddRow(BX_W("r")), 1);
  // AddRow has already set format 1, so it is cleared first; otherwise the check would pass even
  // if the write left the format alone.
  Read([](GridRecord& r) { return r.rows[0].formats[3] = 0; });
  ASSERT_EQ(SetCellText(3, 0, BX_W("x")), 1);
  EXPECT_EQ(Read([](GridRecord& r) { return r.rows[0].formats[3]; }), 1);
}

TEST_F(GridModelTest, SetColumnCutsLongTitlesAndCentresTheHeader) {
  MakeGrid(1);
  struct Case {
    std::size_t length;
    std::size_t stored;
  };
  // At most 1023 characters of a title are kept: 1023 fits whole, 1024 loses its last one.
  const Case cases[] = {{0, 0}, {1, 1}, {1023, 1023}, {1024, 1023}, {5000, 1023}};
  for (const Case& c : cases) {
    // Pressed is set anew for each case, so that the check below shows SetColumn clearing it.
    Read([](GridRecord& r) { return r.columns[2].pressed = true; });
    WideString title(c.length, WideChar('t'));
    ASSERT_EQ(SetColumn(2, title.c_str(), 123), 1) << "length " << c.length;
    Read([&](GridRecord& r) {
      EXPECT_EQ(WideString(r.columns[2].title), title.substr(0, c.stored)) << "length " << c.length;
      EXPECT_EQ(r.columns[2].width, 123);
      EXPECT_EQ(r.columns[2].format, 1);
      EXPECT_FALSE(r.columns[2].pressed);
      EXPECT_EQ(WideString(r.columns[3].title), Wide(" ")) << "the neighbour is untouched";
      return 0;
    });
  }
}

TEST_F(GridModelTest, AddRowStopsAt32000Rows) {
  // Two columns are enough, since the limit counts rows: 64,000 cells are made instead of 224,000.
  MakeGrid(1, 2);
  for (int i = 0; i < kMaxGridRows; ++i) ASSERT_EQ(AddRow(BX_W("r")), 1) << "row " << i;
  EXPECT_EQ(AddRow(BX_W("r")), 0);
  EXPECT_EQ(GridRowCount(), 32000);
  EXPECT_EQ(FakeLog().notifications.size(), 32000u);
  // The last accepted row has index 31999 and is fully usable.
  EXPECT_EQ(SetCellText(1, 31999, BX_W("last")), 1);
}

TEST_F(GridModelTest, TheRegistryHoldsTwentyGrids) {
  for (int n = 0; n < kMaxGrids; ++n) MakeGrid(n);
  // The twenty-first window gets no record but is now current, so the AddRow and SetColumn below
  // look for it and fail.
  GridHandle extra = MakeGrid(20);
  {
    GridLockGuard guard(GridLock());
    EXPECT_EQ(FindGrid(extra), nullptr);
    EXPECT_NE(FindGrid(FakeHandle(19)), nullptr);
  }
  EXPECT_EQ(AddRow(BX_W("r")), 0);
  EXPECT_EQ(SetColumn(0, BX_W("t"), 5), 0);
  EXPECT_TRUE(FakeLog().notifications.empty());

  // A freed place can be taken again.
  UnregisterGrid(FakeHandle(3));
  RegisterGrid(extra, Parent(20));
  // Held to the end of the test body, and released before TearDown unregisters the grids.
  GridLockGuard guard(GridLock());
  EXPECT_NE(FindGrid(extra), nullptr);
}

TEST_F(GridModelTest, UnregisterReleasesTheRecordOnceAndTheOldHandleFindsNothing) {
  GridHandle window = MakeGrid(1);
  ASSERT_EQ(AddRow(BX_W("r")), 1);
  // Kept only to identify the released record; it must not be dereferenced after UnregisterGrid.
  GridRecord* record;
  {
    GridLockGuard guard(GridLock());
    record = FindGrid(window);
  }
  UnregisterGrid(window);
  UnregisterGrid(window);
  FakeWindowLog log = FakeLog();
  ASSERT_EQ(log.released.size(), 1u);
  EXPECT_EQ(log.released[0], record);

  EXPECT_EQ(dataGrid.gridWindow.load(), window) << "nothing clears the current grid";
  EXPECT_EQ(SetCellText(0, 0, BX_W("x")), 0);
  EXPECT_EQ(AddRow(BX_W("x")), 0);
  EXPECT_EQ(GridRowCount(), 0);
  SetRowColor(0, 0x0000FF);
  RefreshGrid();
  EXPECT_EQ(FakeLog().repaints, 0);
}

// Registering a handle twice gives two records. Lookup and removal both take the earlier one, so
// the later one comes into use once the first is gone.
TEST_F(GridModelTest, TheFirstRecordOfAWindowIsTheOneUsed) {
  GridHandle window = MakeGrid(1, 1);
  RegisterGrid(window, Parent(2));  // a second record under the same key, without columns
  EXPECT_EQ(SetColumn(0, BX_W("first"), 10), 1);
  UnregisterGrid(window);  // the first goes; the second is found now
  EXPECT_EQ(SetColumn(0, BX_W("second"), 10), 0) << "the second record has no columns";
  ASSERT_EQ(AddRow(BX_W("r")), 1);
  // The notification goes to the parent stored in the second record, which proves which of the two
  // AddRow used.
  EXPECT_EQ(FakeLog().notifications.back().parent, Parent(2));
}

TEST_F(GridModelTest, RefreshPaintsAtOnceOnlyOnTheWindowThread) {
  GridHandle window = MakeGrid(1);
  ASSERT_EQ(AddRow(BX_W("r")), 1);

  RefreshGrid();
  SetRowColor(0, 0x0000FF);
  FakeWindowLog log = FakeLog();
  // RefreshGrid updates the scroll bars and repaints, while SetRowColor only repaints: one update
  // and two repaints together.
  EXPECT_EQ(log.scrollBarUpdates, 1);
  EXPECT_EQ(log.repaints, 2);
  EXPECT_FALSE(TakeGridChanged(window)) << "painted already";

  // This thread's id is not the one given in SetUp, so both calls only mark the grid as changed.
  // Joining before the log is read makes the counts final.
  std::thread other([] {
    RefreshGrid();
    SetRowColor(0, 0x00FF00);
  });
  other.join();
  log = FakeLog();
  EXPECT_EQ(log.scrollBarUpdates, 1) << "another thread makes no window call";
  EXPECT_EQ(log.repaints, 2);
  // The colour is stored at once; only the painting waits for the window thread.
  EXPECT_EQ(Read([](GridRecord& r) { return r.rows[0].color; }), 0x00FF00u);
  EXPECT_TRUE(TakeGridChanged(window));
  // The mark is a flag, not a count: the two calls from the other thread are taken together.
  EXPECT_FALSE(TakeGridChanged(window)) << "taken once";

  // Run by itself, because RefreshGrid above would have set the mark even if SetRowColor did not.
  std::thread colourOnly([] { SetRowColor(0, 0x0000FF); });
  colourOnly.join();
  EXPECT_TRUE(TakeGridChanged(window)) << "a colour change alone marks the grid";
  MarkGridChanged(window);
  EXPECT_TRUE(TakeGridChanged(window));
}

}  // namespace
