/*
 * Computes the progress window's size and splits its client area between grid and summary line, by
 * arithmetic alone.
 */
#include "progress/progress_window_shape.h"

namespace {

const int kMargin = 5;
const int kSummaryHeight = 20;  // the line under the grid

}  // namespace

ProgressWindowSize ProgressWindowSizeFor(int scaleCount, int columnsWidth,
                                         const WindowMetrics& metrics) {
  const bool scrolls = scaleCount > kRowsShownWhole;
  int bar = scrolls ? metrics.scrollBarWidth : 0;
  // Both branches meet at the limit: 30 scales give 18 * 30 + 70 = 610, the height kept for any
  // larger batch.
  int rows = scrolls ? 610 : 18 * scaleCount + 70;
  return {2 * kMargin + 2 * metrics.edgeWidth + columnsWidth + bar,
          rows + kSummaryHeight + kMargin};
}

GridRect SummaryLinePlace(int clientWidth, int clientHeight) {
  return {kMargin, clientHeight - kMargin - kSummaryHeight, clientWidth - kMargin,
          clientHeight - kMargin};
}

GridRect ProgressGridPlace(int clientWidth, int clientHeight) {
  // In a client area of 400 by 300 the line runs from 275 to 295 vertically and the grid from 5 to
  // 270.
  GridRect line = SummaryLinePlace(clientWidth, clientHeight);
  return {kMargin, kMargin, line.right, line.top - kMargin};
}
