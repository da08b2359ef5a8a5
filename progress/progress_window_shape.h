// The progress window's size for a batch, and the places of its grid and of the summary line
// under it in the window's client area.
#pragma once

#include "progress/grid_geometry.h"

// Up to this many scales the window is as high as its rows; beyond, the grid scrolls.
enum { kRowsShownWhole = 30 };

// The platform's measures the size depends on.
struct WindowMetrics {
  int scrollBarWidth;  // of a vertical scroll bar
  int edgeWidth;       // of a sunken client edge
};

struct ProgressWindowSize {
  int clientWidth;  // the frame comes on top
  int height;       // outer
};

// As wide as the columns (`columnsWidth`), the grid's edges, the margins and, when more than
// kRowsShownWhole rows must show, the vertical bar; as high as the rows up to kRowsShownWhole,
// with the summary line.
ProgressWindowSize ProgressWindowSizeFor(int scaleCount, int columnsWidth,
                                         const WindowMetrics& metrics);

// The grid fills the client area within a margin, above the summary line, which keeps to the
// bottom.
GridRect ProgressGridPlace(int clientWidth, int clientHeight);
GridRect SummaryLinePlace(int clientWidth, int clientHeight);
