// The batch with its progress window, as a person sees it: the window's size, its rows' texts and
// colours as the workers end, the ways it closes, and that it keeps working batch after batch.
// The batch code is linked into this program, so the grid's rows can be read from the model.
#include <windows.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "include/brontelix.h"
#include "progress/grid_win32.h"
#include "progress/progress_rows.h"
#include "progress/progress_window_shape.h"
#include "progress/progress_window_win32.h"
#include "scalesim/sim_server.h"
#include "tests/support/sim_start.h"
#include "tests/progress/grid_test_window_win32.h"
#include "tests/support/scale_set_win32.h"
#include "tests/support/test_support_win32.h"

namespace {

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

bool WaitFor(const std::function<bool()>& done, int ms) {
  Clock::time_point start = Clock::now();
  while (MsSince(start) < ms) {
    if (done()) return true;
    Sleep(20);
  }
  return done();
}

// Master addresses from 7, so that the first row reads "07".
struct Scales : ScaleSet<_Scale> {
  explicit Scales(const std::vector<std::string>& addresses) : ScaleSet<_Scale>(addresses, 7) {}
};

std::vector<_Register> Registers(int n) {
  std::vector<_Register> regs(static_cast<size_t>(n > 0 ? n : 1));
  for (_Register& r : regs) {
    std::memset(&r, 0, sizeof r);
    std::memcpy(r.data, "00AGM123456", 11);
  }
  return regs;
}

// RegistersSend on a thread of its own, as a host would call it while the test looks on.
class HostCall {
 public:
  HostCall(Scales& scales, int registerCount, int showWindow, int closeTime)
      : registers_(Registers(registerCount)) {
    start_ = Clock::now();
    thread_ = std::thread([=, &scales] {
      result_ = RegistersSend(scales.records.data(), static_cast<int>(scales.records.size()), registers_.data(),
                              registerCount, showWindow, closeTime);
      elapsedMs_ = MsSince(start_);
      done_ = true;
    });
  }
  ~HostCall() {
    // A failed check must not leave the test waiting for a user who never closes the window.
    while (!done_) {
      if (HWND w = progressWindow) PostMessageW(w, WM_CLOSE, 0, 0);
      Sleep(50);
    }
    if (thread_.joinable()) thread_.join();
  }
  bool Done() const { return done_; }
  bool WaitDone(int ms) { return WaitFor([this] { return Done(); }, ms); }
  std::string Result() {
    thread_.join();
    return result_;
  }
  long long ElapsedMs() const { return elapsedMs_; }

 private:
  std::vector<_Register> registers_;
  Clock::time_point start_;
  std::thread thread_;
  std::atomic<bool> done_{false};
  const char* result_ = nullptr;
  long long elapsedMs_ = 0;
};

// The batch's window once it exists and belongs to this process, else null.
HWND ShownWindow() {
  HWND w = progressWindow;
  if (!w || !IsWindow(w) || !windowRunning.load()) return nullptr;
  return w;
}

// How a row shows `result`, from the rows' one table.
std::wstring StatusOf(SendResult result) { return OutcomeLookOf(result).status; }
GridColor ColorOf(SendResult result) { return OutcomeLookOf(result).color; }

std::wstring Cell(int column, int row) {
  GridLockGuard guard(GridLock());
  GridRecord* record = FindGrid(GridWindow());
  if (!record || row >= record->rowCount) return L"<none>";
  return record->rows[row].cells[column].get();
}

unsigned RowColor(int row) {
  GridLockGuard guard(GridLock());
  GridRecord* record = FindGrid(GridWindow());
  if (!record || row >= record->rowCount) return 0xDEADBEEF;
  return record->rows[row].color;
}

int RowsShown() {
  GridLockGuard guard(GridLock());
  GridRecord* record = FindGrid(GridWindow());
  return record ? record->rowCount : -1;
}

bool AllRowsEnded(int rows) {
  for (int r = 0; r < rows; ++r)
    if (Cell(6, r) == L" " || Cell(6, r) == L"<none>") return false;
  return true;
}

std::string ShotPath(const char* name) { return Narrow(BinDir()) + "..\\" + name; }

void CloseAsAUserWould(HWND window) { PostMessageW(window, WM_CLOSE, 0, 0); }

// The summary line under the grid, as the window shows it.
std::wstring Summary() {
  HWND line = FindWindowExW(ShownWindow(), nullptr, L"STATIC", nullptr);
  if (!line) return L"<none>";
  wchar_t text[200] = {};
  GetWindowTextW(line, text, 200);
  return text;
}

// The vertical position of the grid, and where row `row`'s middle is in its client area then.
int RowMiddle(int row) {
  RECT first;
  if (!GetFirstRowRect(GridWindow(), first)) return -1;
  int pitch = first.bottom - first.top - 1;
  return (first.top + first.bottom) / 2 + row * pitch - GetScrollPos(GridWindow(), SB_VERT);
}

// The colour of row `row` as the screen shows it, just inside its first cell.
COLORREF RowOnScreen(int row) {
  HWND grid = GridWindow();
  int y = grid ? RowMiddle(row) : -1;
  if (y < 0) return CLR_INVALID;
  Capture shot = Capture::FromScreen(grid);
  return y < shot.height() ? shot.At(3, y) : CLR_INVALID;
}


struct ProgressWindow : ::testing::Test {
  void SetUp() override {
    ASSERT_FALSE(windowRunning.load());
    progressWindow = nullptr;
  }
  void TearDown() override { EXPECT_FALSE(windowRunning.load()); }
};

bool BarShown(HWND window, DWORD bar) { return (GetWindowLongW(window, GWL_STYLE) & bar) != 0; }

// The grid's outer rectangle lies within the window's client area, scroll bars and all.
bool GridInsideWindow(HWND window) {
  RECT client, grid;
  GetClientRect(window, &client);
  MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
  GetWindowRect(GridWindow(), &grid);
  RECT both;
  IntersectRect(&both, &client, &grid);
  return EqualRect(&both, &grid) != 0;
}

// The grid's vertical scroll bar in the window's client coordinates, beside the grid's client area.
RECT VerticalBarInWindow(HWND window) {
  HWND grid = GridWindow();
  RECT client;
  GetClientRect(grid, &client);
  MapWindowPoints(grid, window, reinterpret_cast<POINT*>(&client), 2);
  return {client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom};
}

TEST_F(ProgressWindow, SizeFollowsTheScaleCountAndRowsStartWithTheirTexts) {
  struct Case {
    int scales;
    bool scrolls;  // more rows than the window shows whole
  } cases[] = {{1, false}, {kRowsShownWhole, false}, {kRowsShownWhole + 1, false}, {40, true}};
  int heightOf30 = 0;
  for (const Case& c : cases) {
    std::vector<std::string> ips;
    for (int i = 0; i < c.scales; ++i) ips.push_back("127.0.3." + std::to_string(120 + i) + "0");
    ips[0] = "127.0.3.119.extra";  // longer than 15 characters: the cell shows 15
    Scales scales(ips);
    HostCall batch(scales, 0, 1, -1);  // no registers: no worker touches the rows
    ASSERT_TRUE(WaitFor([&] { return ShownWindow() && RowsShown() == c.scales; }, 10000)) << c.scales;
    HWND window = ShownWindow();
    RECT rect;
    GetWindowRect(window, &rect);
    if (c.scales == kRowsShownWhole) heightOf30 = rect.bottom - rect.top;
    if (c.scales > kRowsShownWhole) {
      EXPECT_EQ(rect.bottom - rect.top, heightOf30) << "no taller from 30 scales on";
    }
    // The grid's scroll bars follow the rows once they are added.
    EXPECT_TRUE(WaitFor([&] { return BarShown(GridWindow(), WS_VSCROLL) == c.scrolls; }, 5000))
        << c.scales;
    EXPECT_TRUE(GridInsideWindow(window)) << c.scales;
    EXPECT_FALSE(BarShown(GridWindow(), WS_HSCROLL)) << c.scales << ": every column shows whole";
    // Just wide enough: the columns, and beside them room for the bar when there are more rows
    // than show whole.
    RECT client;
    GetClientRect(GridWindow(), &client);
    const int columns = ProgressColumnsWidth(), bar = GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_GE(client.right, columns) << c.scales;
    EXPECT_LE(client.right, columns + (c.scales > kRowsShownWhole && !c.scrolls ? bar : 0))
        << c.scales;
    EXPECT_EQ(Cell(0, 0), L"07");
    EXPECT_EQ(Cell(1, 0), L"127.0.3.119.ext");
    EXPECT_EQ(Cell(2, 0), L" 3001");
    EXPECT_EQ(Cell(3, 0), L" 3000");
    EXPECT_EQ(Cell(4, 0), L"Model-X");
    EXPECT_EQ(Cell(5, 0), L"0 / 0");
    EXPECT_EQ(Cell(6, 0), L" ");
    EXPECT_EQ(RowColor(0), kGridWhite);
    wchar_t last[8];
    swprintf(last, 8, L"%02d", c.scales - 1 + 7);
    EXPECT_EQ(Cell(0, c.scales - 1), last);
    CloseAsAUserWould(window);
    EXPECT_EQ(batch.Result(), "OK");
  }
}

TEST_F(ProgressWindow, RowsTurnGreenOrRedWithTheirProgressAndStatus) {
  SimServer sim;
  ASSERT_EQ(StartScales(sim, {"127.0.3.101:3000", "127.0.3.103:3000:nak2=2",
                              "127.0.3.110:3000:reject=2"}),
            "");
  Scales scales({"127.0.3.101", "127.0.3.102", "127.0.3.103", "127.0.3.110"});  // .102 is not listened on
  HostCall batch(scales, 3, 1, -1);
  ASSERT_TRUE(WaitFor([] { return ShownWindow() != nullptr; }, 10000));
  ASSERT_TRUE(WaitFor([] { return RowsShown() == 4; }, 10000));
  ASSERT_TRUE(WaitFor([] { return AllRowsEnded(4); }, 20000));
  struct Row {
    const wchar_t* sent;
    SendResult result;
  };
  const Row rows[] = {{L"3 / 3", kSendOk},
                      {L"0 / 3", kSendConnectFailed},
                      {L"1 / 3", kSendFailed},
                      {L"2 / 3", kSendOk}};  // a rejected register is passed over
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(Cell(5, r), rows[r].sent) << "row " << r;
    EXPECT_EQ(Cell(6, r), StatusOf(rows[r].result)) << "row " << r;
    EXPECT_EQ(RowColor(r), ColorOf(rows[r].result)) << "row " << r;
  }
  HWND window = ShownWindow();
  ASSERT_NE(window, nullptr);
  // The window's tick paints what the workers counted.
  EXPECT_TRUE(WaitFor([] { return RowOnScreen(0) == kColorSent; }, 5000)) << "row 0 green on screen";
  EXPECT_TRUE(WaitFor([] { return RowOnScreen(1) == kColorFailed; }, 5000)) << "row 1 red on screen";
  EXPECT_TRUE(Capture::WholeWindow(window).SavePng(ShotPath("progress-window.png")));
  EXPECT_FALSE(batch.Done()) << "closeTime -1 waits for the user";
  CloseAsAUserWould(window);
  std::string result = batch.Result();
  EXPECT_TRUE(result == "127.0.3.102;127.0.3.103" || result == "127.0.3.103;127.0.3.102") << result;
}

TEST_F(ProgressWindow, CloseTimeClosesTheWindowAfterThatManySeconds) {
  SimServer sim;
  ASSERT_EQ(StartScales(sim, {"127.0.3.104:3000"}), "");
  Scales scales({"127.0.3.104"});
  std::vector<long long> elapsed;
  for (int closeTime : {0, 2}) {
    HostCall batch(scales, 1, 1, closeTime);
    ASSERT_TRUE(WaitFor([] { return ShownWindow() != nullptr; }, 10000));
    HWND window = ShownWindow();
    ASSERT_TRUE(batch.WaitDone(20000));
    EXPECT_EQ(batch.Result(), "OK");
    // The send ends with its 500 ms pause; the window then stays closeTime seconds.
    EXPECT_GE(batch.ElapsedMs(), 450 + closeTime * 1000 - 100) << closeTime;
    EXPECT_FALSE(IsWindow(window)) << closeTime;
    EXPECT_FALSE(windowRunning.load());
    elapsed.push_back(batch.ElapsedMs());
  }
  // Held against the other batch rather than a clock, so that a loaded machine does not fail it.
  EXPECT_LT(elapsed[0], elapsed[1] - 1000) << "closeTime 0 closes without waiting";
}

TEST_F(ProgressWindow, AWindowClosedWhileSendingLetsTheBatchFinishWithoutWaiting) {
  SimServer sim;
  ASSERT_EQ(StartScales(sim, {"127.0.3.105:3000:delay=100"}), "");
  Scales scales({"127.0.3.105"});
  HostCall batch(scales, 20, 1, 60);
  // Some sent, not all: the window may come up after the first registers went out.
  ASSERT_TRUE(WaitFor([] {
    std::wstring sent = Cell(5, 0);
    return ShownWindow() && sent != L"<none>" && sent != L"0 / 20" && sent != L"20 / 20";
  }, 10000));
  CloseAsAUserWould(ShownWindow());
  ASSERT_TRUE(WaitFor([] { return !windowRunning.load(); }, 5000));
  EXPECT_FALSE(batch.Done()) << "the sending goes on";
  ASSERT_TRUE(batch.WaitDone(20000)) << "no wait for the 60 s closeTime";
  EXPECT_EQ(batch.Result(), "OK");
  EXPECT_EQ(sim.Accepted(0).size(), 20u);
}

// Whether this process has a progress window.
bool AnyProgressWindowOfOurs() {
  struct Find {
    static BOOL CALLBACK Each(HWND w, LPARAM found) {
      DWORD pid = 0;
      GetWindowThreadProcessId(w, &pid);
      wchar_t name[64] = {};
      GetClassNameW(w, name, 64);
      if (pid == GetCurrentProcessId() && std::wstring(name) == L"DATAGRIDTEST") *reinterpret_cast<bool*>(found) = true;
      return TRUE;
    }
  };
  bool found = false;
  EnumWindows(&Find::Each, reinterpret_cast<LPARAM>(&found));
  return found;
}

TEST_F(ProgressWindow, NoWindowWhenNotAskedOrWhenOneIsMarkedRunning) {
  SimServer sim;
  ASSERT_EQ(StartScales(sim, {"127.0.3.106:3000:delay=300"}), "");
  Scales scales({"127.0.3.106"});
  // Watched for the whole batch, which lasts at least two slow answers.
  auto windowDuring = [](HostCall& batch, bool& running) {
    bool seen = false;
    running = false;
    WaitFor([&] {
      seen = seen || AnyProgressWindowOfOurs();
      running = running || windowRunning.load();
      return batch.Done();
    }, 10000);
    return seen;
  };
  bool running;
  {
    HostCall batch(scales, 2, 0, -1);
    EXPECT_FALSE(windowDuring(batch, running));
    EXPECT_FALSE(running);
    ASSERT_TRUE(batch.Done()) << "showWindow 0 never waits for a user";
    EXPECT_EQ(batch.Result(), "OK");
  }
  {
    windowRunning = true;  // as after an earlier window thread that never cleared it
    HostCall batch(scales, 2, 1, -1);
    EXPECT_FALSE(windowDuring(batch, running));
    ASSERT_TRUE(batch.Done()) << "no window of its own to wait for";
    EXPECT_EQ(batch.Result(), "OK");
    EXPECT_TRUE(windowRunning.load());
    windowRunning = false;
  }
}

TEST_F(ProgressWindow, TwentyFiveBatchesEachShowAWorkingGrid) {
  SimServer sim;
  ASSERT_EQ(StartScales(sim, {"127.0.3.107:3000"}), "");
  Scales scales({"127.0.3.107"});
  for (int i = 0; i < 25; ++i) {
    // The sending does not wait for the window; a second's close time keeps it up to be seen
    // however slowly it comes, and the batch still closes it.
    HostCall batch(scales, 1, 1, 1);
    ASSERT_TRUE(WaitFor([] { return ShownWindow() && RowsShown() == 1; }, 10000)) << "batch " << i;
    ASSERT_TRUE(batch.WaitDone(10000)) << i;
    EXPECT_EQ(batch.Result(), "OK") << i;
    EXPECT_EQ(RowsShown(), -1) << "the grid of batch " << i << " is unregistered";
  }
}

// Runs in a copy of this program in a folder without wirox.dll (started by the next test).
TEST_F(ProgressWindow, ChildWithoutLinkLibrary) {
  if (!std::getenv("BX_NO_LINK_CHILD")) GTEST_SKIP() << "run by NoLinkLibraryMakesEveryRowBlue";
  Scales scales({"127.0.3.108", "127.0.3.109"});
  HostCall batch(scales, 2, 1, -1);
  ASSERT_TRUE(WaitFor([] { return ShownWindow() && AllRowsEnded(2); }, 20000));
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(Cell(6, r), StatusOf(kSendNoLink));
    EXPECT_EQ(RowColor(r), ColorOf(kSendNoLink));
  }
  EXPECT_TRUE(WaitFor([] { return RowOnScreen(1) == kColorNoLink; }, 5000)) << "blue on screen";
  Capture::WholeWindow(ShownWindow()).SavePng(std::getenv("BX_NO_LINK_CHILD"));
  CloseAsAUserWould(ShownWindow());
  EXPECT_EQ(batch.Result(), "No wirox.dll");
}

TEST_F(ProgressWindow, NoLinkLibraryMakesEveryRowBlue) {
  if (std::getenv("BX_NO_LINK_CHILD")) GTEST_SKIP();
  TempDir dir;
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  ASSERT_TRUE(CopyFileW(self, dir.File(L"progress_child.exe").c_str(), FALSE));
  std::string shot = ShotPath("progress-window-no-link.png");
  SetEnvironmentVariableA("BX_NO_LINK_CHILD", shot.c_str());
  ProcessResult run = RunProcess(L"\"" + dir.File(L"progress_child.exe") +
                                     L"\" --gtest_filter=ProgressWindow.ChildWithoutLinkLibrary",
                                 dir.Path());
  SetEnvironmentVariableA("BX_NO_LINK_CHILD", nullptr);
  EXPECT_EQ(run.exitCode, 0u) << run.out;
  EXPECT_NE(run.out.find("[  PASSED  ] 1 test"), std::string::npos) << run.out;
}


// The window's titles come from the Chinese table (the message lookup's locale), and so does
// the summary line.
TEST_F(ProgressWindow, TheSummaryCountsScalesAndRegistersFromStartToEnd) {
  SimServer sim;
  // The quicker scale ends after more than a second, the slower one two seconds later: the
  // window, which the sending does not wait for, is up well before the first.
  ASSERT_EQ(StartScales(sim, {"127.0.3.111:3000:delay=60", "127.0.3.112:3000:delay=250"}), "");
  Scales scales({"127.0.3.111", "127.0.3.112"});
  HostCall batch(scales, 10, 1, -1);
  ASSERT_TRUE(WaitFor([] { return ShownWindow() && RowsShown() == 2; }, 10000));
  // At the start nothing has finished; the first registers may be out already.
  ASSERT_TRUE(WaitFor([] { return Summary() != L""; }, 2000));
  const std::wstring start = Summary();
  int sent = -1;
  EXPECT_EQ(swscanf(start.c_str(), L"已完成 0 / 2 台秤，失败 0 台；已发送 %d / 20 条记录", &sent), 1)
      << Narrow(start);
  EXPECT_LT(sent, 20);

  // Midway: the quick scale is done, the slow one still sending.
  ASSERT_TRUE(WaitFor([] { return Summary().find(L"已完成 1 / 2 台秤") == 0; }, 10000)) << Narrow(Summary());
  sent = -1;
  EXPECT_EQ(swscanf(Summary().c_str(), L"已完成 1 / 2 台秤，失败 0 台；已发送 %d / 20 条记录", &sent), 1)
      << Narrow(Summary());
  EXPECT_GE(sent, 10);
  EXPECT_LT(sent, 20);

  ASSERT_TRUE(WaitFor([] { return AllRowsEnded(2); }, 20000));
  EXPECT_TRUE(WaitFor([] { return Summary() == L"已完成 2 / 2 台秤，失败 0 台；已发送 20 / 20 条记录"; }, 2000))
      << Narrow(Summary());
  CloseAsAUserWould(ShownWindow());
  EXPECT_EQ(batch.Result(), "OK");
}

// A store of 40 scales whose last two fail: at the end the window must not look all green.
TEST_F(ProgressWindow, FortyScalesEndShowingTheFailedRowsAndSayingSo) {
  std::vector<std::string> served, ips;
  for (int i = 1; i <= 40; ++i) {
    ips.push_back("127.0.4." + std::to_string(i));
    if (i <= 38) served.push_back(ips.back() + ":3000");
  }
  SimServer sim;
  ASSERT_EQ(StartScales(sim, served), "");
  Scales scales(ips);
  HostCall batch(scales, 3, 1, -1);
  ASSERT_TRUE(WaitFor([] { return ShownWindow() && RowsShown() == 40; }, 10000));
  HWND window = ShownWindow();
  ASSERT_TRUE(WaitFor([] { return AllRowsEnded(40); }, 30000));
  const std::wstring end = L"已完成 40 / 40 台秤，失败 2 台（2 行红色）；已发送 114 / 120 条记录";
  ASSERT_TRUE(WaitFor([&] { return Summary() == end; }, 5000)) << Narrow(Summary());
  // The view has gone down to the failed rows, which show red on screen.
  ASSERT_TRUE(WaitFor([] { return GetScrollPos(GridWindow(), SB_VERT) > 0; }, 2000));
  for (int row : {38, 39})
    EXPECT_TRUE(WaitFor([row] { return RowOnScreen(row) == kColorFailed; }, 5000)) << "row " << row;
  EXPECT_EQ(RowOnScreen(37), kColorSent);
  EXPECT_TRUE(GridInsideWindow(window));
  ASSERT_TRUE(BarShown(GridWindow(), WS_VSCROLL));
  // The bar as the screen shows it, inside the window: its up arrow is drawn (once the window
  // thread has painted the frame after the scroll).
  const RECT bar = VerticalBarInWindow(window);
  const int arrow = GetSystemMetrics(SM_CYVSCROLL);
  EXPECT_TRUE(WaitFor([&] {
    return Capture::FromScreen(window).Darkest({bar.left, bar.top, bar.right, bar.top + arrow}) < 128;
  }, 5000)) << "the up arrow";
  EXPECT_TRUE(Capture::WholeWindow(window).SavePng(ShotPath("progress-window-40-scales.png")));

  // The keys reach the grid without a click: Home goes back to the top, End to the bottom.
  GUITHREADINFO gui{};
  gui.cbSize = sizeof gui;
  ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &gui));
  EXPECT_EQ(gui.hwndFocus, GridWindow());
  SendMessageW(gui.hwndFocus, WM_KEYDOWN, VK_HOME, 0);
  EXPECT_EQ(GetScrollPos(GridWindow(), SB_VERT), 0);
  EXPECT_TRUE(WaitFor([] { return RowOnScreen(0) == kColorSent; }, 5000)) << "row 1 after Home";
  SendMessageW(gui.hwndFocus, WM_KEYDOWN, VK_END, 0);
  EXPECT_GT(GetScrollPos(GridWindow(), SB_VERT), 0);
  EXPECT_TRUE(WaitFor([] { return RowOnScreen(39) == kColorFailed; }, 5000)) << "row 40 after End";

  // Resized as a user would: the grid follows, its bars and the summary line stay inside.
  RECT outer;
  GetWindowRect(window, &outer);
  const int width = outer.right - outer.left;
  auto resize = [window](int w, int h) {
    SetWindowPos(window, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  auto lineBelowGrid = [window] {
    HWND line = FindWindowExW(window, nullptr, L"STATIC", nullptr);
    RECT client, grid, text;
    GetClientRect(window, &client);
    GetWindowRect(GridWindow(), &grid);
    GetWindowRect(line, &text);
    MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&grid), 2);
    MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&text), 2);
    return text.top >= grid.bottom && text.bottom <= client.bottom && text.right <= client.right;
  };
  // Smaller: both bars, inside the window; the Status column is a scroll away.
  resize(400, 300);
  EXPECT_TRUE(WaitFor([] { return BarShown(GridWindow(), WS_HSCROLL) && BarShown(GridWindow(), WS_VSCROLL); }, 5000));
  EXPECT_TRUE(GridInsideWindow(window));
  EXPECT_TRUE(lineBelowGrid());
  EXPECT_EQ(Summary(), end);
  // Larger than all the rows need: no vertical bar, and row 1 shows under the header, not
  // space above it.
  resize(width, 1000);
  EXPECT_TRUE(WaitFor([] { return !BarShown(GridWindow(), WS_VSCROLL); }, 5000));
  EXPECT_FALSE(BarShown(GridWindow(), WS_HSCROLL));
  EXPECT_EQ(GetScrollPos(GridWindow(), SB_VERT), 0);
  EXPECT_TRUE(WaitFor([] { return RowOnScreen(0) == kColorSent; }, 5000)) << "row 1 on screen";
  EXPECT_TRUE(WaitFor([] { return RowOnScreen(39) == kColorFailed; }, 5000)) << "and row 40";
  EXPECT_TRUE(GridInsideWindow(window));
  EXPECT_TRUE(lineBelowGrid());

  CloseAsAUserWould(window);
  std::string result = batch.Result();
  EXPECT_NE(result.find("127.0.4.39"), std::string::npos) << result;
  EXPECT_NE(result.find("127.0.4.40"), std::string::npos) << result;
}

}  // namespace
