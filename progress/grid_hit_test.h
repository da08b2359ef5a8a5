// Which part of the grid a content point falls on: a column's right border, a header cell, or a
// cell. Each is called with GridLock held and the layout measured just before; each also updates
// the record's pointer and selection state as its comment says.
#pragma once

#include "progress/grid_geometry.h"
#include "progress/grid_model.h"

// Clears sizingCursor. A hit is the first column whose right edge lies within 2 pixels of x while
// y is inside the header row; it sets `column` and `rect` (the column's header cell) and gives 1.
int HitColumnBorder(GridRecord& record, const GridLayout& layout, int vpos, int x, int y,
                    int& column, GridRect& rect);

// Sets `column` to -1 and clears sizingCursor; on a header cell, `column` is its index and 1.
int HitHeaderCell(GridRecord& record, const GridLayout& layout, int vpos, int x, int y,
                  int& column);

// Sets `row` to -1. Outside a resize drag, makes the cell hit the focus cell and its row the only
// selected row (a miss leaves none) and gives 1 on a hit.
int HitCell(GridRecord& record, const GridLayout& layout, int hpos, int x, int y, int& row);
