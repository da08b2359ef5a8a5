// The items file of the file-driven batch, ".\brontelixItems.txt" in the current directory.
#pragma once

#include "core/records.h"
#include "files/items_reader.h"
#include "core/wide_text.h"

// Reads the items file while no one may write it (see ItemsRead for the results). When the file
// is missing or cannot be opened, for instance because another handle holds it open for
// writing, the result is 0 and *items and *textBlock are null. Release with ItemsRelease.
int ItemsFileRead(_Item** items, WideChar** textBlock);
