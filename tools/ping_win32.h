// `brontelix ping`: connects to every configured scale through wirox.dll, the one beside the
// tool, sends nothing and closes again, after the configuration part of `brontelix check`.
#pragma once

#include <string>

// Runs in `dir` (empty: the current folder), writes the CSV report to `report` when it is not
// empty. Exit status: 0 every scale reached, 1 some not, 2 nothing could be tried.
int PingScales(const std::wstring& dir, const std::wstring& report);
