// Brontelix.dll bound by the full path of the tool's own folder. A bare "Brontelix.dll" would be
// looked for in the current folder too, and the tool runs in folders that others fill with data
// files: a planted DLL there must never run.
#pragma once

#include <windows.h>
#include <string>
#include <vector>
#include "include/brontelix.h"

typedef decltype(&DataSend) DataSendFn;
typedef decltype(&ScaleOutcomeCount) ScaleOutcomeCountFn;
typedef decltype(&ScaleOutcomeGet) ScaleOutcomeGetFn;

struct DataSendBinding {
  HMODULE module = nullptr;
  DataSendFn dataSend = nullptr;
  // Null for a library older than the per-scale outcomes.
  ScaleOutcomeCountFn outcomeCount = nullptr;
  ScaleOutcomeGetFn outcomeGet = nullptr;
};

// The folder of the running executable, with a trailing "\"; empty when it cannot be found.
std::wstring ToolFolder();

// Loads `folder` + "Brontelix.dll" and finds DataSend. On failure says why in `*error`, leaves
// nothing loaded and returns false.
bool BindDataSend(const std::wstring& folder, DataSendBinding* binding, std::wstring* error);

// Every scale's outcome of the last batch, in the batch's order; empty without the exports.
std::vector<_ScaleOutcome> ReadScaleOutcomes(const DataSendBinding& binding);

void UnbindDataSend(DataSendBinding* binding);
