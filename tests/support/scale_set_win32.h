// Scale arrays for the tests, with their texts kept alive.
#pragma once

#include <string>
#include <vector>
#include "tests/support/test_support_win32.h"

// Works with the library's own _Scale and with the public header's (same layout).
template <typename ScaleRecord>
struct ScaleSet {
  std::vector<std::wstring> ips;
  std::wstring model = L"Model-X";
  std::wstring empty;
  std::vector<ScaleRecord> records;

  // Scale i gets master address first + i (mod 90) and group 10 + i (mod 80).
  explicit ScaleSet(const std::vector<std::string>& addresses, int firstMaster = 1) {
    for (const std::string& a : addresses) ips.push_back(Widen(a));
    for (size_t i = 0; i < ips.size(); ++i) {
      ScaleRecord s = {};
      s.MasterAddress = firstMaster + static_cast<int>(i % 90);
      s.IpAddress = &ips[i][0];
      s.TxPort = 3001;
      s.RxPort = 3000;
      s.Model = &model[0];
      s.Display = &empty[0];
      s.Sections = &empty[0];
      s.Group = 10 + static_cast<int>(i % 80);
      s.LogsPath = &empty[0];
      records.push_back(s);
    }
  }
  int Count() const { return static_cast<int>(records.size()); }
};
