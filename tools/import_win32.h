// `brontelix import SHEET`: reads the sheet, writes brontelixItems.txt in the data folder through
// a temporary file renamed over the old one, so that a failed import leaves the old file as it
// was, while it holds the folder lock, so that no send reads the folder meanwhile. The caller then
// runs the folder's check.
#pragma once

#include "tools/command_line.h"

// kExitOk when the file was written; kExitNothingSent (2) when nothing was, the reason said.
int ImportSheetFile(const Command& command);
