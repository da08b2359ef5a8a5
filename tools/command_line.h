// The command line of the brontelix tool, parsed without the platform so that every mistake a
// script can make gets one clear message.
#pragma once

#include <string>
#include <vector>

enum class CommandKind { Help, Send, Check, Encode, Ping, Import, Holds, History, Mistake };

// The layout `brontelix encode` builds: the one of this system's code page unless asked.
enum class LayoutChoice { CodePage, AG, L2 };

struct Command {
  CommandKind kind = CommandKind::Mistake;
  std::wstring dir;      // Send, Check, Encode, Ping, Import: the folder of the files; empty for the current one
  bool force = false;    // Send: sends although the check found errors; Import: writes so
  std::wstring report;   // Send, Ping: the file for the per-scale CSV report; empty for none
  bool quiet = false;    // Send: prints the result text alone
  bool noWait = false;   // Send: exits at once when another run holds the folder
  LayoutChoice layout = LayoutChoice::CodePage;  // Encode
  bool fields = false;   // Encode: field by field instead of the 130 characters
  std::wstring sheet;    // Import: the spreadsheet export to read
  std::wstring dates;    // Import: dmy, mdy or ymd where the sheet's dates do not tell; empty
  std::wstring columns;  // Import: the fields of the sheet's columns; empty for its header row
  bool changes = false;  // Send: only what the ledger says each scale lacks
  std::wstring scale;    // Holds: ADDRESS or ADDRESS:PORT; empty for every scale
  std::wstring code;     // Holds: an article code (digits); empty for every code
  int last = 0;          // History: the last N runs; 0 for all
  std::wstring mistake;  // Mistake: what is wrong, for the error line
};

// `args` are the arguments after the program name.
Command ParseCommandLine(const std::vector<std::wstring>& args);
