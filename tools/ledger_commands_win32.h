// `brontelix holds` and `brontelix history`: what the ledger of a data folder says.
#pragma once

#include "tools/command_line.h"

int LedgerHolds(const Command& command);
int LedgerHistory(const Command& command);
