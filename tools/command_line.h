// The command line of the brontelix tool, parsed without the platform so that every mistake a
// script can make gets one clear message.
#pragma once

#include <string>
#include <vector>

enum class CommandKind { Help, Send, Mistake };

struct Command {
  CommandKind kind = CommandKind::Mistake;
  std::wstring dir;      // Send: the folder of the three files; empty for the current folder
  std::wstring report;   // Send: the file for the per-scale CSV report; empty for none
  bool quiet = false;    // Send: prints the result text alone
  std::wstring mistake;  // Mistake: what is wrong, for the error line
};

// `args` are the arguments after the program name.
Command ParseCommandLine(const std::vector<std::wstring>& args);
