// What a scale writes over every register before it sends it: its master address and group.
#pragma once

#include <string>

struct ScaleStamp {
  std::string section;  // "scale01"
  int masterAddress = 0;
  int group = 0;
};
