// The CPU time of the wineserver that serves one Wine prefix. Every blocking Win32 wait is a
// round trip to that one process, so its CPU time beside a run's shows whether the run queued
// behind the server rather than behind the product.
#pragma once

#include <string>

// The process id of the wineserver running for `prefix` (it works in a folder named
// server-<device>-<inode of the prefix>, both in hex), or 0 when none is found.
int FindWineserver(const std::string& prefix);

// User + system CPU seconds of process `pid` so far; a negative value when it cannot be read.
double ProcessCpuSeconds(int pid);
