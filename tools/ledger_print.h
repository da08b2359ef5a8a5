// The lines of `brontelix holds` and `brontelix history`, in UTF-8, without line ends.
#pragma once

#include <string>
#include <vector>
#include "tools/ledger_store.h"

// Per scale a line "ADDRESS:PORT  master M  group G  N articles", then one line per article as
// `encode --fields` prints it, with the run that sent it.
std::vector<std::string> HoldsLines(const std::vector<HeldArticle>& articles);

// Per run a line with its number, kind, start and end, result text and items file, then a line
// per scale as `send` prints it, saying whether the ledger recorded what the scale was sent.
std::vector<std::string> HistoryLines(const std::vector<HistoryRun>& runs);
