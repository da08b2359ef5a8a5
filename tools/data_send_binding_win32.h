// Brontelix.dll bound by the full path of the tool's own folder. A bare "Brontelix.dll" would be
// looked for in the current folder too, and the tool runs in folders that others fill with data
// files: a planted DLL there must never run.
#pragma once

#include <windows.h>
#include <string>

typedef char*(__cdecl* DataSendFn)();

struct DataSendBinding {
  HMODULE module = nullptr;
  DataSendFn dataSend = nullptr;
};

// The folder of the running executable, with a trailing "\"; empty when it cannot be found.
std::wstring ToolFolder();

// Loads `folder` + "Brontelix.dll" and finds DataSend. On failure says why in `*error`, leaves
// nothing loaded and returns false.
bool BindDataSend(const std::wstring& folder, DataSendBinding* binding, std::wstring* error);

void UnbindDataSend(DataSendBinding* binding);
