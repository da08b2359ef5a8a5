// A real grid in a real parent window: fonts from the parent's resolution, the placing in the
// parent's client area, the geometry measured from the fonts, the scroll ranges, and the
// registry limit.
#include <gtest/gtest.h>
#include <string>
#include "progress/progress_rows.h"
#include "tests/progress/grid_test_window_win32.h"

namespace {

// Height of one line in a font made independently of the grid, plus its internal leading.
int LineHeightOf(int height, int weight) {
  HFONT font = CreateFontW(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, L"Arial");
  HDC dc = GetDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, font);
  SIZE extent;
  GetTextExtentPoint32W(dc, L"Item0", 5, &extent);
  TEXTMETRICW metrics;
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, previous);
  ReleaseDC(nullptr, dc);
  DeleteObject(font);
  return extent.cy + metrics.tmInternalLeading;
}

bool Shown(HWND window, DWORD bar) { return (GetWindowLongW(window, GWL_STYLE) & bar) != 0; }

SCROLLINFO Bar(HWND window, int bar) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  GetScrollInfo(window, bar, &info);
  return info;
}

int Width(HWND grid, int column) {
  return ReadGrid(grid, [column](GridRecord& r) { return r.columns[column].width; });
}

RECT PlaceInParent(HWND grid, HWND parent) {
  RECT place;
  GetWindowRect(grid, &place);
  MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&place), 2);
  return place;
}

// A grid of the progress window's seven columns and 40 rows in a window 695 x 610, created at
// 5, 5, 980, 580 (wider than the window).
struct ProgressShapedGrid {
  ProgressShapedGrid() : parent(695, 610) {
    CreateGrid(parent.window(), 5, 5, 980, 580);
    grid = GridWindow();
    for (int c = 0; c < kProgressColumnCount; ++c) SetColumn(c, L"Title", kProgressColumns[c].width);
    for (int r = 0; r < 40; ++r) {
      AddRow(L"Item");
      SetCellText(0, r, (L"Scale " + std::to_wstring(r + 1)).c_str());
    }
  }
  // Resizes the parent as the user would and places the grid as the parent's WM_SIZE does.
  void ResizeParent(int width, int height) {
    SetWindowPos(parent.window(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    ResizeGrid();
  }
  RECT ParentClient() const {
    RECT client;
    GetClientRect(parent.window(), &client);
    return client;
  }
  TestParent parent;
  HWND grid;
};

// The vertical bar of `grid` in its parent's client coordinates: inside the client edge, on the right.
RECT VerticalBarInParent(HWND grid, HWND parent) {
  RECT place = PlaceInParent(grid, parent);
  RECT client;
  GetClientRect(grid, &client);
  const int edge = GetSystemMetrics(SM_CXEDGE);
  int left = place.left + edge + client.right;
  return {left, place.top + edge, left + GetSystemMetrics(SM_CXVSCROLL), place.top + edge + client.bottom};
}

TEST(GridLayout, TheGridFillsItsParentsClientAreaWithItsBarsInside) {
  ProgressShapedGrid t;
  EXPECT_EQ(dataGrid.leftInset, 5);
  EXPECT_EQ(dataGrid.topInset, 5);
  EXPECT_EQ(dataGrid.rightInset, 5) << "the right edge lay beyond the client area";
  const RECT first = t.ParentClient();
  const int bottomInset = first.bottom >= 580 ? first.bottom - 580 : 5;
  EXPECT_EQ(dataGrid.bottomInset, bottomInset);

  struct Size {
    int width, height;
    bool horizontal, vertical;
  };
  // 685 pixels of columns and 40 rows: both bars in the window as made, none in a large one.
  const Size sizes[] = {{695, 610, true, true}, {1000, 1000, false, false}, {400, 300, true, true},
                        {760, 610, false, true}};
  for (const Size& size : sizes) {
    t.ResizeParent(size.width, size.height);
    const RECT client = t.ParentClient();
    RECT place = PlaceInParent(t.grid, t.parent.window());
    RECT expected = {5, 5, client.right - 5, client.bottom - bottomInset};
    EXPECT_TRUE(EqualRect(&place, &expected))
        << size.width << " x " << size.height << ": " << place.left << "," << place.top << ","
        << place.right << "," << place.bottom;
    EXPECT_EQ(Shown(t.grid, WS_HSCROLL), size.horizontal) << size.width << " x " << size.height;
    EXPECT_EQ(Shown(t.grid, WS_VSCROLL), size.vertical) << size.width << " x " << size.height;
    EXPECT_EQ(Width(t.grid, 0), 110) << "columns keep their widths";
    if (!size.vertical) continue;
    // The bar as the screen shows it: inside the window, its arrow buttons drawn.
    RECT bar = VerticalBarInParent(t.grid, t.parent.window());
    EXPECT_LE(bar.right, client.right);
    EXPECT_LE(bar.bottom, client.bottom);
    Capture shot = Capture::FromScreen(t.parent.window());
    const int arrow = GetSystemMetrics(SM_CYVSCROLL);
    EXPECT_LT(shot.Darkest({bar.left, bar.top, bar.right, bar.top + arrow}), 128)
        << size.width << " x " << size.height << ": the up arrow";
    EXPECT_EQ(shot.At(client.right - 2, bar.top + arrow), GetSysColor(COLOR_BTNSHADOW))
        << size.width << " x " << size.height << ": the window's own background beside the bar";
  }
}

TEST(GridLayout, RowsNeverStayHiddenAboveTheTopWhenTheWindowGrows) {
  ProgressShapedGrid t;
  t.ResizeParent(695, 400);
  ASSERT_TRUE(Shown(t.grid, WS_VSCROLL));
  SetScrollPos(t.grid, SB_VERT, 5000, TRUE);
  const SCROLLINFO scrolled = Bar(t.grid, SB_VERT);
  ASSERT_GT(scrolled.nPos, 0);

  // Taller, but not tall enough: the view stays at the end, with no space below the last row.
  t.ResizeParent(695, 500);
  RECT client;
  GetClientRect(t.grid, &client);
  SCROLLINFO taller = Bar(t.grid, SB_VERT);
  EXPECT_EQ(taller.nPos, taller.nMax - client.bottom);
  EXPECT_LT(taller.nPos, scrolled.nPos);

  // Tall enough for every row: the bar goes and row 1 shows under the header.
  t.ResizeParent(695, 1000);
  EXPECT_FALSE(Shown(t.grid, WS_VSCROLL));
  EXPECT_EQ(GetScrollPos(t.grid, SB_VERT), 0);
  RECT header, first;
  ASSERT_TRUE(GetHeaderCellRect(t.grid, 0, header));
  ASSERT_TRUE(GetFirstRowRect(t.grid, first));
  Capture shot = Capture::FromScreen(t.grid);
  EXPECT_LT(shot.Darkest({2, first.top + 2, 108, first.bottom - 2}), 60) << "the text of row 1";
  EXPECT_EQ(shot.At(2, first.top + 2), RGB(255, 255, 255));
}

TEST(GridLayout, FontsComeFromTheParentsResolution) {
  TestParent parent(695, 300);
  HDC dc = GetDC(parent.window());
  ASSERT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96) << "the expectations below are for 96 dpi";
  ReleaseDC(parent.window(), dc);
  ASSERT_EQ(CreateGrid(parent.window(), 5, 5, 600, 200), 1);
  HWND grid = GridWindow();

  LOGFONTW header{};
  GetHeaderFont(header);
  EXPECT_EQ(header.lfHeight, -13);
  EXPECT_EQ(header.lfWeight, FW_NORMAL);
  EXPECT_EQ(header.lfCharSet, ANSI_CHARSET);
  EXPECT_STREQ(header.lfFaceName, L"Arial");

  LOGFONTW cell{};
  HFONT cellFont = ReadGrid(grid, [](GridRecord& r) { return static_cast<HFONT>(r.cellFont); });
  ASSERT_EQ(GetObjectW(cellFont, sizeof cell, &cell), static_cast<int>(sizeof cell));
  EXPECT_EQ(cell.lfHeight, -12);
  EXPECT_STREQ(cell.lfFaceName, L"Arial");

  // Bold header of the same height, as the progress window makes it.
  header.lfWeight = FW_BOLD;
  SetHeaderFont(header);
  LOGFONTW bold{};
  GetHeaderFont(bold);
  EXPECT_EQ(bold.lfWeight, FW_BOLD);
  EXPECT_EQ(bold.lfHeight, -13);
  HFONT headerFont = ReadGrid(grid, [](GridRecord& r) { return static_cast<HFONT>(r.headerFont); });
  LOGFONTW made{};
  ASSERT_EQ(GetObjectW(headerFont, sizeof made, &made), static_cast<int>(sizeof made));
  EXPECT_EQ(made.lfWeight, FW_BOLD);
  EXPECT_STREQ(made.lfFaceName, L"Arial");
}

TEST(GridLayout, HeaderAndRowsAreMeasuredFromTheFonts) {
  TestParent parent(800, 300);
  ASSERT_EQ(CreateGrid(parent.window(), 0, 0, 700, 200), 1);
  HWND grid = GridWindow();
  const int widths[] = {110, 90, 75, 110, 100, 100, 100};
  for (int c = 0; c < 7; ++c) ASSERT_EQ(SetColumn(c, L"Title", widths[c]), 1);
  const int headerHeight = LineHeightOf(-13, FW_NORMAL);
  const int rowHeight = LineHeightOf(-12, FW_NORMAL);
  EXPECT_GT(rowHeight, 10);
  EXPECT_LT(rowHeight, headerHeight + 1);

  struct Case {
    int column;
    RECT expected;
  };
  const Case cases[] = {
      {0, {0, 0, 110, headerHeight}},
      {1, {110, 0, 200, headerHeight}},
      {6, {585, 0, 685, headerHeight}},
  };
  for (const Case& c : cases) {
    RECT rect{};
    ASSERT_TRUE(GetHeaderCellRect(grid, c.column, rect)) << "column " << c.column;
    EXPECT_TRUE(EqualRect(&rect, &c.expected))
        << "column " << c.column << ": " << rect.left << "," << rect.top << "," << rect.right << ","
        << rect.bottom;
  }
  RECT rect{};
  EXPECT_FALSE(GetHeaderCellRect(grid, 7, rect));
  EXPECT_FALSE(GetFirstRowRect(grid, rect)) << "no rows, no row height";

  ASSERT_EQ(AddRow(L"Item0"), 1);
  ASSERT_TRUE(GetFirstRowRect(grid, rect));
  RECT expected = {0, headerHeight - 1, 110, headerHeight - 1 + rowHeight};
  EXPECT_TRUE(EqualRect(&rect, &expected))
      << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
}

TEST(GridLayout, ScrollBarsFollowTheContent) {
  TestParent parent(800, 300);
  // 7 x 50 pixels of columns in a wider client area.
  ASSERT_EQ(CreateGrid(parent.window(), 0, 0, 600, 120), 1);
  HWND grid = GridWindow();
  UpdateScrollBars(grid);
  EXPECT_FALSE(Shown(grid, WS_HSCROLL)) << "the columns fit";
  EXPECT_FALSE(Shown(grid, WS_VSCROLL)) << "no rows";

  ASSERT_EQ(SetColumn(0, L"wide", 700), 1);
  UpdateScrollBars(grid);
  ASSERT_TRUE(Shown(grid, WS_HSCROLL));
  RECT client;
  GetClientRect(grid, &client);
  SCROLLINFO horizontal = Bar(grid, SB_HORZ);
  EXPECT_EQ(horizontal.nMin, 0);
  EXPECT_EQ(horizontal.nMax, 700 + 6 * 50);
  EXPECT_EQ(static_cast<int>(horizontal.nPage), client.right + 1);
  EXPECT_FALSE(Shown(grid, WS_VSCROLL)) << "still no rows, however little room is left";

  // Past the end, the position stops where the content's last pixel meets the client's edge.
  SetScrollPos(grid, SB_HORZ, 5000, TRUE);
  EXPECT_EQ(GetScrollPos(grid, SB_HORZ), 1000 - client.right);

  for (int r = 0; r < 20; ++r) ASSERT_EQ(AddRow(L"Item"), 1);
  UpdateScrollBars(grid);
  ASSERT_TRUE(Shown(grid, WS_VSCROLL));
  RECT first;
  ASSERT_TRUE(GetFirstRowRect(grid, first));
  RECT header;
  ASSERT_TRUE(GetHeaderCellRect(grid, 0, header));
  const int pitch = first.bottom - first.top - 1;
  SCROLLINFO vertical = Bar(grid, SB_VERT);
  EXPECT_EQ(vertical.nMax, pitch * 20 + header.bottom);
  GetClientRect(grid, &client);
  EXPECT_EQ(static_cast<int>(vertical.nPage), client.bottom + 1);
  EXPECT_EQ(static_cast<int>(Bar(grid, SB_HORZ).nPage), client.right + 1)
      << "the columns' page leaves room for the vertical bar";
  // Scrolled to the end, the last column's edge meets the vertical bar.
  SetScrollPos(grid, SB_HORZ, 5000, TRUE);
  EXPECT_EQ(GetScrollPos(grid, SB_HORZ), 1000 - client.right);

  // Content that fits again hides the bar and scrolls back, leaving nothing out of sight.
  SetScrollPos(grid, SB_HORZ, 15, TRUE);
  ASSERT_EQ(SetColumn(0, L"narrow", 50), 1);
  UpdateScrollBars(grid);
  EXPECT_FALSE(Shown(grid, WS_HSCROLL));
  EXPECT_EQ(GetScrollPos(grid, SB_HORZ), 0);
}

TEST(GridLayout, ATwentyFirstGridHasNoRecordAndPaintsNothing) {
  TestParent parent(800, 600);
  std::vector<HWND> grids;
  for (int n = 0; n < kMaxGrids; ++n) {
    ASSERT_EQ(CreateGrid(parent.window(), 0, 0, 100, 50), 1);
    grids.push_back(GridWindow());
    ASSERT_TRUE(HasRecord(grids.back())) << "grid " << n;
  }
  ASSERT_EQ(CreateGrid(parent.window(), 0, 0, 400, 200), 1) << "the window exists";
  HWND extra = GridWindow();
  EXPECT_FALSE(HasRecord(extra));
  EXPECT_EQ(SetColumn(0, L"t", 10), 0);
  EXPECT_EQ(AddRow(L"r"), 0);
  const COLORREF marker = RGB(1, 2, 3);
  Capture printed = Capture::FromPrint(extra, marker);
  RECT all = {0, 0, printed.width(), printed.height()};
  EXPECT_FALSE(printed.AnyOtherThan(all, marker));

  // Destroying a grid frees its place.
  DestroyWindow(grids[0]);
  EXPECT_FALSE(HasRecord(grids[0]));
  ASSERT_EQ(CreateGrid(parent.window(), 0, 0, 100, 50), 1);
  EXPECT_TRUE(HasRecord(GridWindow()));
}

LRESULT CALLBACK StaleProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST(GridLayout, AClassLeftByAnEarlierLoadIsReplaced) {
  TestParent parent(600, 200);
  ASSERT_EQ(CreateGrid(parent.window(), 0, 0, 500, 150), 1);
  DestroyWindow(GridWindow());
  // As a library loaded before at another address would have left it.
  ASSERT_TRUE(UnregisterClassW(L"DATAGRID", GetModuleHandleW(nullptr)));
  WNDCLASSEXW stale{};
  stale.cbSize = sizeof stale;
  stale.lpfnWndProc = StaleProcedure;
  stale.hInstance = GetModuleHandleW(nullptr);
  stale.lpszClassName = L"DATAGRID";
  ASSERT_NE(RegisterClassExW(&stale), 0);

  ASSERT_EQ(CreateGrid(parent.window(), 0, 0, 500, 150), 1);
  HWND grid = GridWindow();
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(grid, GWLP_WNDPROC)), GridWindowProc);
  DestroyWindow(grid);
  EXPECT_FALSE(HasRecord(grid)) << "its own procedure unregistered it";
}

TEST(GridLayout, DestroyedGridIgnoresEveryOperation) {
  HWND grid;
  {
    TestParent parent(600, 200);
    ASSERT_EQ(CreateGrid(parent.window(), 0, 0, 500, 150), 1);
    grid = GridWindow();
    ASSERT_EQ(AddRow(L"r"), 1);
  }
  EXPECT_FALSE(HasRecord(grid));
  EXPECT_EQ(GridWindow(), grid) << "the old handle stays current";
  EXPECT_EQ(SetCellText(6, 0, L"OK"), 0);
  EXPECT_EQ(GridRowCount(), 0);
  SetRowColor(0, 0x00FF00);
  UpdateScrollBars(grid);
  RefreshGrid();
  ResizeGrid();
}

}  // namespace
