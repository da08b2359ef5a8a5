// The scalesim program on Linux: the descriptor limit, SIGINT and SIGTERM, posix_spawnp.
#include "scalesim/program_system.h"

#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

volatile std::sig_atomic_t stopSignal = 0;

void OnSignal(int) { stopSignal = 1; }

}  // namespace

void PrepareProgram() {
  // Hundreds of scales with their connections need more descriptors than the usual soft limit.
  rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
}

bool StopRequested() { return stopSignal != 0; }

void StopDone() {}

// A command still running when the simulator is stopped got the user's Ctrl+C too: it is left
// to end by itself.
CommandRun::~CommandRun() {}

bool CommandRun::Start(const std::vector<std::string>& args, std::string* error) {
  std::vector<std::string> copies(args);
  std::vector<char*> argv;
  for (std::string& a : copies) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (failed != 0) {
    *error = "cannot run " + args[0] + ": " + std::strerror(failed);
    return false;
  }
  process_ = pid;
  return true;
}

bool CommandRun::Ended(int* exitCode) {
  if (process_ <= 0) return true;
  int status = 0;
  if (waitpid(static_cast<pid_t>(process_), &status, WNOHANG) != static_cast<pid_t>(process_))
    return false;
  process_ = 0;
  *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return true;
}
