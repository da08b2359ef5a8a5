// `brontelix check` of the items file: every line read twice, by the reader DataSend uses and as
// a person reads it (see plain_reading.h), and each value held against the register field it
// goes to in the layout of this system's code page, after the stamps of every scale. Where the
// two readings differ, the line is named with what it says and what the scale would get.
#pragma once

#include <string>
#include <vector>
#include "encoding/register_layouts.h"
#include "files/items_source.h"
#include "tools/problems.h"
#include "tools/scale_stamp.h"

extern const char kItemsFileName[];

// The items one DataSend can hold: the largest count its reader got both arrays for in the
// 32-bit brontelix.exe (large-address-aware), with a margin, and in a host without the flag.
enum { kMostItems = 900000, kMostItemsWithoutLargeAddresses = 280000 };

struct ItemsCheckSetting {
  RegisterLayout layout = RegisterLayout::AG;
  std::vector<ScaleStamp> stamps;  // none: no scale is known, the stamps are not looked at
  bool monthFirst = false;         // the file's dates are month-first where that shows
  std::string monthFirstExample;   // "line 4: '03/15/2025'"
};

// Checks one line (terminated, as the line reader gives it). `where` names its file and line.
// Returns whether the line is an item.
bool CheckItemsLine(const std::string& where, const WideChar* line, const ItemsCheckSetting& setting,
                    Problems* problems);
bool CheckItemsLine(const std::string& where, const WideChar* line, RegisterLayout layout,
                    Problems* problems);

// Checks every line of `source`, and the file as a whole; *items gets the number of items
// DataSend would send.
void CheckItems(const ItemsSource& source, const ItemsCheckSetting& setting, Problems* problems,
                int* items);
void CheckItems(const ItemsSource& source, RegisterLayout layout, Problems* problems, int* items);
