// The scales file as the tests write it: the [config] block and one section per scale, with the
// line ends Windows writes.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// "[config]" with the number of scales and showWindow.
inline std::string ConfigSection(int scales, int showWindow = 0) {
  return "[config]\r\nscales=" + std::to_string(scales) + "\r\nshowWindow=" + std::to_string(showWindow) +
         "\r\n";
}

// The section name of scale `number` (from 1): "scale01".
inline std::string ScaleName(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "scale%02d", number);
  return name;
}

// A scale's section: its address, then `keys` ("Key=value\r\n" lines).
inline std::string ScaleSection(const std::string& name, const std::string& ip,
                                const std::string& keys = "RxPort=3000\r\n") {
  return "[" + name + "]\r\nIpAddress=" + ip + "\r\n" + keys;
}

// A whole file: one scale per address, numbered from scale01, each with `keys`.
inline std::string ScalesIni(const std::vector<std::string>& addresses,
                             const std::string& keys = "RxPort=3000\r\n") {
  std::string ini = ConfigSection(static_cast<int>(addresses.size()));
  for (std::size_t i = 0; i < addresses.size(); ++i)
    ini += ScaleSection(ScaleName(static_cast<int>(i + 1)), addresses[i], keys);
  return ini;
}

// The one scale a send test talks to, at `ip` with master address 3 and group 12 (what its
// registers are stamped with), then the `extra` keys.
inline std::string OneScaleIni(const std::string& ip, const std::string& extra = "") {
  return ConfigSection(1) + ScaleSection(ScaleName(1), ip, "RxPort=3000\r\nMasterAddress=3\r\nGroup=12\r\n" + extra);
}
