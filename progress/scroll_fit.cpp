/*
 * Settles the two bars in turn, since one bar can force the other: vertical first, then
 * horizontal, then vertical again.
 */
#include "progress/scroll_fit.h"

ScrollFit FitScrollBars(const ScrollFitInput& in) {
  ScrollFit fit;
  fit.vertical = in.hasRows && in.contentHeight > in.height;
  fit.horizontal = in.contentWidth > in.width - (fit.vertical ? in.barWidth : 0);
  // The horizontal bar may take the height the rows needed.
  if (fit.horizontal && !fit.vertical)
    fit.vertical = in.hasRows && in.contentHeight > in.height - in.barHeight;
  // Sizes come last, from the final choice; a window thinner than its bar gives 0.
  fit.clientWidth = in.width - (fit.vertical ? in.barWidth : 0);
  fit.clientHeight = in.height - (fit.horizontal ? in.barHeight : 0);
  if (fit.clientWidth < 0) fit.clientWidth = 0;
  if (fit.clientHeight < 0) fit.clientHeight = 0;
  return fit;
}
