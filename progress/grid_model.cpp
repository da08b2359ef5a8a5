// The grid registry and the operations on its records. Every record access happens under one
// process-wide lock; window calls (notifications, repaints) are made after it is released, because
// the window thread's handlers need the same lock to paint.
#include "progress/grid_model.h"

#include <algorithm>
#include <new>
#include "progress/grid_window_calls.h"

namespace {
// Stores `text` in a cell by the storage rule: new storage only when the text is longer than the
// one the cell holds; the empty text stores " ". False when memory runs out (cell unchanged).
bool StoreCellText(std::unique_ptr<WideChar[]>& cell, const WideChar* text);
}  // namespace

CDataGrid dataGrid;

namespace {

GridRecord* gridList;
int gridCount;

void NoNotify(GridHandle, int, GridHandle) {}
bool NoWindowThread(GridHandle) { return false; }
void NoWindowCall(GridHandle) {}
void NoRelease(GridRecord&) {}

const GridWindowCalls kNoWindowCalls = {NoNotify, NoWindowThread, NoWindowCall, NoWindowCall,
                                        NoRelease};
std::atomic<const GridWindowCalls*> windowCalls{&kNoWindowCalls};

const GridWindowCalls& Calls() { return *windowCalls.load(std::memory_order_acquire); }

const WideChar kSpace[] = {' ', 0};

GridRecord* CurrentGrid() { return FindGrid(dataGrid.gridWindow.load()); }

bool ValidColumn(const GridRecord& record, int column) {
  return column >= 0 && column < record.columnCount;
}

bool ValidRow(const GridRecord& record, int row) { return row >= 0 && row < record.rowCount; }

// A new row of `columns` cells holding " ", all centred, on white. False when memory runs out.
bool MakeRow(GridRow& row, int columns, const WideChar* label) {
  row.cells.reset(new (std::nothrow) std::unique_ptr<WideChar[]>[columns]);
  row.formats.reset(new (std::nothrow) int[columns]);
  if (!row.cells || !row.formats) return false;
  for (int c = 0; c < columns; ++c) {
    if (!StoreCellText(row.cells[c], kSpace)) return false;
    row.formats[c] = 1;
  }
  if (columns > 0 && !StoreCellText(row.cells[0], label ? label : kSpace)) return false;
  row.selected = false;
  row.color = kGridWhite;
  return true;
}

}  // namespace

void SetGridWindowCalls(const GridWindowCalls* calls) {
  windowCalls.store(calls ? calls : &kNoWindowCalls, std::memory_order_release);
}

namespace {
// Exists from load to unload, as the result lock does; a lock made on first use would need a
// guarded static, whose guard takes the threading runtime's own locks.
ProcessLock gridLock;
}  // namespace

ProcessLock& GridLock() { return gridLock; }

GridRecord* FindGrid(GridHandle window) {
  if (gridCount <= 0) return nullptr;
  for (GridRecord* record = gridList; record; record = record->next)
    if (record->window == window) return record;
  return nullptr;
}

void RegisterGrid(GridHandle window, GridHandle parent) {
  GridLockGuard guard(GridLock());
  if (gridCount >= kMaxGrids) return;
  GridRecord* record = new (std::nothrow) GridRecord;
  if (!record) return;
  record->window = window;
  record->parent = parent;
  GridRecord** tail = &gridList;
  while (*tail) tail = &(*tail)->next;
  *tail = record;
  ++gridCount;
}

void UnregisterGrid(GridHandle window) {
  GridRecord* record = nullptr;
  {
    GridLockGuard guard(GridLock());
    if (gridCount <= 0) return;
    for (GridRecord** link = &gridList; *link; link = &(*link)->next) {
      if ((*link)->window == window) {
        record = *link;
        *link = record->next;
        --gridCount;
        break;
      }
    }
  }
  // Unlinked, the record is out of every other thread's reach: release it without the lock.
  if (!record) return;
  Calls().releaseResources(*record);
  delete record;
}

int CreateGridColumns(GridHandle window, int count) {
  GridLockGuard guard(GridLock());
  GridRecord* record = FindGrid(window);
  // Rows made without columns have no cells to grow, so columns come first or not at all.
  if (!record || count < 0 || record->columnCount != 0 || record->rowCount != 0) return 0;
  try {
    record->columns.resize(count);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (GridColumn& column : record->columns) {
    std::copy(kSpace, kSpace + 2, column.title);
    column.width = 50;
    column.format = 0;
    column.pressed = false;
  }
  record->columnCount = count;
  return 1;
}

int SetColumn(int column, const WideChar* title, int width) {
  GridLockGuard guard(GridLock());
  GridRecord* record = CurrentGrid();
  if (!record || !ValidColumn(*record, column)) return 0;
  GridColumn& target = record->columns[column];
  // A title longer than the field is cut, not refused.
  std::size_t length = std::min<std::size_t>(WideLength(title), kGridTitleSize - 1);
  if (length) std::copy(title, title + length, target.title);
  target.title[length] = 0;
  target.width = width;
  target.format = 1;
  target.pressed = false;
  return 1;
}

int AddRow(const WideChar* label) {
  GridHandle window = dataGrid.gridWindow.load();
  GridHandle parent;
  {
    GridLockGuard guard(GridLock());
    GridRecord* record = FindGrid(window);
    if (!record || record->rowCount >= kMaxGridRows) return 0;
    GridRow row{};
    if (!MakeRow(row, record->columnCount, label)) return 0;
    try {
      record->rows.push_back(std::move(row));
    } catch (const std::bad_alloc&) {
      return 0;
    }
    ++record->rowCount;
    parent = record->parent;
  }
  Calls().notify(parent, GN_ROWADDED, window);
  return 1;
}

int SetCellText(int column, int row, const WideChar* text) {
  GridLockGuard guard(GridLock());
  GridRecord* record = CurrentGrid();
  if (!record || !ValidColumn(*record, column) || !ValidRow(*record, row) || !text) return 0;
  GridRow& target = record->rows[row];
  if (!StoreCellText(target.cells[column], text)) return 0;
  target.formats[column] = 1;
  return 1;
}

void SetRowColor(int row, GridColor color) {
  GridHandle window = dataGrid.gridWindow.load();
  const GridWindowCalls& calls = Calls();
  bool here = calls.onWindowThread(window);
  {
    GridLockGuard guard(GridLock());
    GridRecord* record = FindGrid(window);
    if (!record || !ValidRow(*record, row)) return;
    record->rows[row].color = color;
    if (!here) {
      record->changed = true;
      return;
    }
  }
  calls.repaint(window);
}

void StoreRowColor(int row, GridColor color) {
  GridLockGuard guard(GridLock());
  GridRecord* record = CurrentGrid();
  if (record && ValidRow(*record, row)) record->rows[row].color = color;
}

int GridRowCount() {
  GridLockGuard guard(GridLock());
  GridRecord* record = CurrentGrid();
  return record ? record->rowCount : 0;
}

void RefreshGrid() {
  GridHandle window = dataGrid.gridWindow.load();
  const GridWindowCalls& calls = Calls();
  bool here = calls.onWindowThread(window);
  {
    GridLockGuard guard(GridLock());
    GridRecord* record = FindGrid(window);
    if (!record) return;
    if (!here) {
      record->changed = true;
      return;
    }
  }
  calls.updateScrollBars(window);
  calls.repaint(window);
}

void MarkGridChanged(GridHandle window) {
  GridLockGuard guard(GridLock());
  if (GridRecord* record = FindGrid(window)) record->changed = true;
}

bool TakeGridChanged(GridHandle window) {
  GridLockGuard guard(GridLock());
  GridRecord* record = FindGrid(window);
  if (!record || !record->changed) return false;
  record->changed = false;
  return true;
}

namespace {

bool StoreCellText(std::unique_ptr<WideChar[]>& cell, const WideChar* text) {
  std::size_t length = WideLength(text);
  if (!cell || length > WideLength(cell.get())) {
    // Exactly the new text and its terminator; the empty text still needs room for " ".
    WideChar* storage = new (std::nothrow) WideChar[std::max<std::size_t>(length, 1) + 1];
    if (!storage) return false;
    cell.reset(storage);
  }
  if (length)
    std::copy(text, text + length + 1, cell.get());
  else
    std::copy(kSpace, kSpace + 2, cell.get());
  return true;
}

}  // namespace
