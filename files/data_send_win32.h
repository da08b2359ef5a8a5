// The file-driven entry: the scales from ".\brontelixScales.ini", the items from
// ".\brontelixItems.txt", one batch, and the outcome in ".\brontelixResults.txt".
#pragma once

// The result text, never null; the caller must not release it. Sends nothing (and clears the
// result text, so the results file never repeats an older batch) when no scales are configured
// or the items file yields no items.
extern "C" char* __cdecl DataSend();
