// Starting the in-process simulator in a test, with the reason printed when it cannot listen.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>
#include "scalesim/sim_server.h"

// "" once every scale listens, else why not.
inline std::string StartScales(SimServer& sim, const std::vector<std::string>& scales) {
  std::string error;
  if (sim.Start(scales, &error)) return "";
  return error.empty() ? "could not start" : error;
}

// The scale address of this run: BX_SIM_IP when set (a second run, under another code page,
// takes another address), else `usual`.
inline std::string SimIp(const char* usual) {
  const char* ip = std::getenv("BX_SIM_IP");
  return ip ? ip : usual;
}
