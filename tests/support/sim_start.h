// Starting the in-process simulator in a test, with the reason printed when it cannot listen.
#pragma once

#include <string>
#include <vector>
#include "scalesim/sim_server.h"

// "" once every scale listens, else why not.
inline std::string StartScales(SimServer& sim, const std::vector<std::string>& scales) {
  std::string error;
  if (sim.Start(scales, &error)) return "";
  return error.empty() ? "could not start" : error;
}
