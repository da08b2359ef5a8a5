// The grid's data: the registry of grid records, their columns, rows and cell texts, and the
// operations through which the progress window fills a grid and the sending path writes into it.
// Portable: window handles are opaque here, and the few window calls the model makes go through
// GridWindowCalls (grid_window_calls.h), which the Win32 layer fills.
//
// Every operation may be called from any thread. One process-wide lock (GridLock) guards the
// registry, every record and every cell text; the operations take it themselves and never hold it
// across a window call. Code that reads a record directly (the window's handlers) holds a
// GridLockGuard for as long as it touches the record, and never calls a window function that may
// wait on another thread, or re-enter the grid, while it holds it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>
#include "core/process_lock.h"
#include "core/wide_text.h"

// A window, font, brush, pen, bitmap or device context handle, opaque to the model.
typedef void* GridHandle;
// 0x00BBGGRR, as the platform's COLORREF.
typedef std::uint32_t GridColor;

enum {
  kMaxGrids = 20,
  kMaxGridRows = 32000,
  kGridTitleSize = 1024,  // characters, terminator included
};

// Notification codes sent to a grid's parent (WM_COMMAND, high word of wParam).
enum {
  GN_SELECT = 1,
  GN_ROWADDED = 3,
  GN_COLUMNSIZED = 5,
  GN_HEADERCLICK = 6,
};

enum : GridColor {
  kGridWhite = 0xFFFFFF,
};

// The platform's wide font description (LOGFONTW), field for field; the Win32 layer checks that
// the layouts agree.
struct GridFontDescription {
  std::int32_t height;
  std::int32_t width;
  std::int32_t escapement;
  std::int32_t orientation;
  std::int32_t weight;
  std::uint8_t italic;
  std::uint8_t underline;
  std::uint8_t strikeOut;
  std::uint8_t charSet;
  std::uint8_t outPrecision;
  std::uint8_t clipPrecision;
  std::uint8_t quality;
  std::uint8_t pitchAndFamily;
  WideChar faceName[32];
};

struct GridColumn {
  WideChar title[kGridTitleSize];  // NUL-terminated in place
  int width;                       // pixels, header cell and every cell of the column
  int format;                      // 0 left, 1 centred (DT_CENTER)
  bool pressed;                    // header cell drawn flat while held
};

struct GridRow {
  // One text per column; a cell always holds at least one character. A cell's storage only grows.
  std::unique_ptr<std::unique_ptr<WideChar[]>[]> cells;
  std::unique_ptr<int[]> formats;  // alignment per cell; every write sets 1 (centred)
  bool selected;                   // only the focus row is selected
  GridColor color;                 // background of the row's cells
};

struct GridRecord {
  GridHandle window = nullptr;  // the registry key
  GridHandle parent = nullptr;  // receives the notifications
  std::vector<GridColumn> columns;
  std::vector<GridRow> rows;
  int columnCount = 0;
  int rowCount = 0;
  int activeColumn = -1;  // column whose border is hovered or dragged, or whose header is pressed
  int focusColumn = -1;   // -1, or a valid index together with focusRow
  int focusRow = -1;      // also the selected row
  bool sizingCursor = false;
  bool sizing = false;
  bool headerPressed = false;
  GridHandle headerFont = nullptr;
  GridHandle cellFont = nullptr;
  GridFontDescription headerLogFont{};
  GridHandle backgroundBrush = nullptr;
  GridHandle gridPen = nullptr;
  GridHandle surfaceBitmap = nullptr;
  GridHandle surfaceDC = nullptr;
  GridHandle previousBitmap = nullptr;
  GridColor headerTextColor = 0;
  GridColor cellTextColor = 0;
  // Set by a refresh asked for from another thread; the window's tick repaints and clears it.
  bool changed = false;
  GridRecord* next = nullptr;
};

// The grid's process-wide placing state. One instance, `dataGrid`, lives from load to unload.
class CDataGrid {
 public:
  constexpr CDataGrid() = default;
  virtual ~CDataGrid() = default;

  // The current grid: the window that SetColumn, AddRow, SetCellText, SetRowColor and the header
  // font operations address. Written by the window thread, read by every thread.
  std::atomic<GridHandle> gridWindow{nullptr};
  // The rest is the window thread's, read and written under GridLock.
  GridHandle parentWindow = nullptr;
  // The grid's margins from the edges of its parent's client area, which it fills.
  int leftInset = 0;
  int topInset = 0;
  int rightInset = 0;
  int bottomInset = 0;
};

extern CDataGrid dataGrid;

// The lock of the registry, the records and the cell texts.
ProcessLock& GridLock();
typedef ProcessLockGuard GridLockGuard;

// The record of `window`, or null. Call with GridLock held; the record is only valid while it is.
GridRecord* FindGrid(GridHandle window);

// Makes a record for `window` unless 20 grids are registered. The caller never learns which.
void RegisterGrid(GridHandle window, GridHandle parent);
// Unlinks and releases the record of `window` (with its fonts, brush, pen and surface); nothing
// when there is none.
void UnregisterGrid(GridHandle window);
// Gives the record of `window` `count` columns (width 50, left-aligned, title " ") when it has
// none yet. 1 done, 0 not done.
int CreateGridColumns(GridHandle window, int count);

// The current grid's operations. Each returns 0 (or does nothing) when there is no current grid
// or an index is out of range.
int SetColumn(int column, const WideChar* title, int width);  // titles are cut to 1023 characters
int AddRow(const WideChar* label);  // notifies the parent (GN_ROWADDED); returns 1 or 0
int SetCellText(int column, int row, const WideChar* text);  // null text: 0, cell unchanged
// Colours a row and repaints the grid: at once on the window's thread, else at the window's
// next tick.
void SetRowColor(int row, GridColor color);
// Colours a row without repainting, for a caller that repaints once after several writes.
void StoreRowColor(int row, GridColor color);
// The current grid's number of rows, 0 without a grid.
int GridRowCount();

// The sending path's grid refresh: on the window's thread, updates the scroll bars and repaints
// the whole grid at once; from any other thread only marks the grid changed, so that the caller
// never waits for the window thread. Nothing when there is no current grid.
void RefreshGrid();
// Records that `window` changed, for the window's tick to repaint; nothing without a record.
void MarkGridChanged(GridHandle window);
// True once after the grid was marked changed, which clears the mark; false without a record.
bool TakeGridChanged(GridHandle window);
