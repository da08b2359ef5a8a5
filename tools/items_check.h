// `brontelix check` of the items file: every line read by the reader DataSend uses, and each
// value held against the register field it goes to in the layout of this system's code page.
#pragma once

#include <string>
#include "encoding/register_layouts.h"
#include "files/items_source.h"
#include "tools/problems.h"

extern const char kItemsFileName[];

// Checks one line (terminated, as the line reader gives it). `where` names its file and line.
// Returns whether the line is an item.
bool CheckItemsLine(const std::string& where, const WideChar* line, RegisterLayout layout,
                    Problems* problems);

// Checks every line of `source`; *items gets the number of items DataSend would send.
void CheckItems(const ItemsSource& source, RegisterLayout layout, Problems* problems, int* items);
