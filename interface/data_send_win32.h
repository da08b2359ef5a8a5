// DataSend's work over the batch it is given: ItemsSend in the product, a stand-in in a test.
#pragma once

#include "include/brontelix.h"

typedef char*(BRONTELIX_STDCALL* ItemsBatchFn)(_Scale* scales, int scaleCount, _Item* items,
                                               int itemCount, int showWindow, int closeTime);

// The scales from ".\brontelixScales.ini", the items from ".\brontelixItems.txt", one run of
// `itemsSend`, and the outcome in ".\brontelixResults.txt". Sends nothing (and clears the result
// text, so the results file never repeats an older batch) when no scales are configured or the
// items file yields no items. Returns the result text.
char* SendDataFiles(ItemsBatchFn itemsSend);
