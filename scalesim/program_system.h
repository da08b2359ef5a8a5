// What the scalesim program needs from its system: room for many connections, a stop asked for
// by the user (signals on POSIX; Ctrl+C, Ctrl+Break and closing the console on Windows), and a
// command run beside the simulator once it listens.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Raises what limits the number of open connections; ignores a peer's broken pipe. Then watches
// for a stop request.
void PrepareProgram();

bool StopRequested();

// Called once the simulator has stopped: a console that is closing waits for it (Windows).
void StopDone();

// A command run with the simulator's standard input and outputs.
class CommandRun {
 public:
  CommandRun() = default;
  ~CommandRun();
  CommandRun(const CommandRun&) = delete;
  CommandRun& operator=(const CommandRun&) = delete;

  // `args[0]` is the program, looked up on the PATH. False, with the reason, when it cannot start.
  bool Start(const std::vector<std::string>& args, std::string* error);

  // Whether it has ended; then `*exitCode` is its exit status.
  bool Ended(int* exitCode);

 private:
  std::intptr_t process_ = 0;
};
