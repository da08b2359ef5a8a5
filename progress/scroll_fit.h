// Which scroll bars a grid needs for its content, decided from the size its client area has with
// no bar shown, so that the answer does not depend on the bars shown at the moment: each bar
// shown takes room from the other direction, which may then need its own bar too.
#pragma once

struct ScrollFit {
  bool horizontal = false;
  bool vertical = false;
  int clientWidth = 0;   // what is left beside the vertical bar, when shown
  int clientHeight = 0;  // what is left above the horizontal bar, when shown
};

struct ScrollFitInput {
  int width, height;                // the client area without bars
  int contentWidth, contentHeight;
  bool hasRows;                     // without rows nothing scrolls vertically
  int barWidth;                     // of the vertical bar
  int barHeight;                    // of the horizontal bar
};

ScrollFit FitScrollBars(const ScrollFitInput& in);

// The furthest a bar can scroll: where the content's last pixel meets the client's edge.
inline int LastScrollPosition(int content, int client) {
  return content > client ? content - client : 0;
}
