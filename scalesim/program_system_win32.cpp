// The scalesim program on Windows: Ctrl+C, Ctrl+Break and closing the console ask it to stop;
// the command beside it is started with CreateProcess. Winsock needs no descriptor limit raised.
#include "scalesim/program_system.h"

#include <windows.h>

#include <atomic>

namespace {

std::atomic<bool> stopAsked{false};
HANDLE stopDone = nullptr;  // set once the simulator has stopped

// Runs on a thread of its own. For a closing console Windows ends the process as soon as the
// handler returns (or after about five seconds), so that waits for the clean stop first, and
// then for main's own exit with its exit status.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  stopAsked = true;
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
    if (stopDone && WaitForSingleObject(stopDone, 4000) == WAIT_OBJECT_0) Sleep(INFINITE);
  }
  return TRUE;
}

// One argument as the C run time of the program started will split it again.
std::string Quoted(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
  std::string out = "\"";
  std::size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');
  return out + "\"";
}

void Inheritable(DWORD which) {
  HANDLE h = GetStdHandle(which);
  if (h && h != INVALID_HANDLE_VALUE) SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
}

}  // namespace

void PrepareProgram() {
  stopDone = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

bool StopRequested() { return stopAsked; }

void StopDone() {
  if (stopDone) SetEvent(stopDone);
}

CommandRun::~CommandRun() {
  if (process_) CloseHandle(reinterpret_cast<HANDLE>(process_));
}

bool CommandRun::Start(const std::vector<std::string>& args, std::string* error) {
  std::string line;
  for (const std::string& a : args) line += (line.empty() ? "" : " ") + Quoted(a);
  // Only the standard handles are inherited: the scales' sockets are not (see net_socket_win32).
  Inheritable(STD_INPUT_HANDLE);
  Inheritable(STD_OUTPUT_HANDLE);
  Inheritable(STD_ERROR_HANDLE);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &info)) {
    *error = "cannot run " + args[0] + ": error " + std::to_string(GetLastError());
    return false;
  }
  CloseHandle(info.hThread);
  process_ = reinterpret_cast<std::intptr_t>(info.hProcess);
  return true;
}

bool CommandRun::Ended(int* exitCode) {
  if (!process_) return true;
  HANDLE process = reinterpret_cast<HANDLE>(process_);
  if (WaitForSingleObject(process, 0) != WAIT_OBJECT_0) return false;
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  *exitCode = static_cast<int>(code);
  CloseHandle(process);
  process_ = 0;
  return true;
}
