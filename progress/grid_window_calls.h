// The window calls the grid model makes, behind a table of function pointers: the Win32 layer
// installs the real ones when it creates a grid, and the native tests install fakes. The model
// calls none of them while it holds GridLock.
#pragma once

#include "progress/grid_model.h"

struct GridWindowCalls {
  // Sends notification `code` to `parent` about `grid`, waiting until it has been handled.
  void (*notify)(GridHandle parent, int code, GridHandle grid);
  // True when the calling thread is the one that owns `grid`.
  bool (*onWindowThread)(GridHandle grid);
  // Invalidates the whole grid with erase and paints it at once. Window thread only.
  void (*repaint)(GridHandle grid);
  // Shows, sizes or hides the scroll bars of `grid`. Window thread only.
  void (*updateScrollBars)(GridHandle grid);
  // Releases the fonts, brush, pen and surface of a record that is no longer registered.
  void (*releaseResources)(GridRecord& record);
};

// Installs `calls` (which must outlive their use; null restores calls that do nothing).
void SetGridWindowCalls(const GridWindowCalls* calls);
