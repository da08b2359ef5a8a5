// A scale record as a test expects it: every field compared, each failure naming its field.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include "core/records.h"
#include "tests/files/wide_show.h"

// What a section without the key gives, field by field.
struct ScaleFields {
  int master = 0;
  std::string ip;
  int tx = 3001;
  int rx = 3000;
  std::string model;
  std::string display;
  std::string sections;
  int group = 0;
  std::string logs;
};

inline void ExpectScale(const _Scale& s, const ScaleFields& want) {
  EXPECT_EQ(s.MasterAddress, want.master) << "MasterAddress";
  EXPECT_EQ(Show(s.IpAddress), want.ip) << "IpAddress";
  EXPECT_EQ(s.TxPort, want.tx) << "TxPort";
  EXPECT_EQ(s.RxPort, want.rx) << "RxPort";
  EXPECT_EQ(Show(s.Model), want.model) << "Model";
  EXPECT_EQ(Show(s.Display), want.display) << "Display";
  EXPECT_EQ(Show(s.Sections), want.sections) << "Sections";
  EXPECT_EQ(s.Group, want.group) << "Group";
  EXPECT_EQ(Show(s.LogsPath), want.logs) << "LogsPath";
}
