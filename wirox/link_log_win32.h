// The log lines of the link library: one line per call, appended to "<logsPath>\wirox.log".
// Logging is a help for people looking at a scale's history, never a reason for a call to fail.
#pragma once

#include <string>

// Appends "<local time> <line>" and CR LF to the log file in `logsPath`. Returns false (and writes
// nothing) when `logsPath` is null or empty or the file cannot be opened or written.
bool AppendLogLine(const wchar_t* logsPath, const std::string& line);
