/*
 * Starts programs through one shared Spawn and follows them in two ways. RunChild blocks: output
 * goes to an unlinked temporary file, wait4 reaps the child, and only then is the file read back.
 * StartBackground returns while the child runs, and the pid and pipe end stay with the caller
 * until StopBackground signals, reaps and closes them. A child that misses its ready line takes
 * that same path, so the caller gets an empty record.
 */
#include "bench/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

extern char** environ;

namespace {

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  // The child wrote through a duplicate of this descriptor, and duplicates share one offset, now
  // at the end of the output; without the seek nothing would be read.
  lseek(fd, 0, SEEK_SET);
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
}

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

// Starts `argv` (argv[0] looked up in PATH) with standard input on /dev/null and standard output
// on `output`. Returns its pid, or 0 when it could not be started.
pid_t Spawn(const std::vector<std::string>& argv, int output) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output, 1);
  posix_spawn_file_actions_addclose(&actions, output);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : 0;
}

}  // namespace

ChildOutcome RunChild(const std::vector<std::string>& argv) {
  ChildOutcome outcome;
  char name[] = "/tmp/batch_bench_outXXXXXX";
  int out = mkstemp(name);
  if (out < 0) return outcome;
  // The open descriptor keeps the nameless file alive, so closing it is all the cleanup needed.
  unlink(name);

  pid_t pid = Spawn(argv, out);
  if (!pid) {
    close(out);
    return outcome;
  }
  outcome.started = true;

  // The rusage of this one process: `wine` execs its loader in the same process, so the figure
  // is the Windows program's, with every mapping the exec chain had.
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0)
    if (errno != EINTR) break;
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.peakResidentKb = usage.ru_maxrss;
  outcome.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  outcome.output = ReadAll(out);
  close(out);
  return outcome;
}

long OwnPeakResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

BackgroundChild StartBackground(const std::vector<std::string>& argv, const std::string& readyLine,
                                int timeoutMs) {
  BackgroundChild child;
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return child;
  pid_t pid = Spawn(argv, pipeEnds[1]);
  // While the caller held this write end, reads would never report end of file after the child
  // exits.
  close(pipeEnds[1]);
  if (!pid) {
    close(pipeEnds[0]);
    return child;
  }
  child.pid = pid;
  child.output = pipeEnds[0];
  if (readyLine.empty()) return child;

  std::string seen;
  const std::string wanted = readyLine + "\n";
  timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  while (seen.find(wanted) == std::string::npos) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // With a timeout of 5000, a start at 10.9 s and now at 12.1 s, this is 5000 - (2000 - 800) =
    // 3800; the negative nanosecond part corrects the whole seconds.
    long left = timeoutMs - ((now.tv_sec - start.tv_sec) * 1000 +
                             (now.tv_nsec - start.tv_nsec) / 1000000);
    pollfd p{child.output, POLLIN, 0};
    char buffer[256];
    // Time used up, a failed or expired poll, and end of file all lead to n <= 0 and stop the
    // child.
    ssize_t n = left > 0 && poll(&p, 1, static_cast<int>(left)) > 0
                    ? read(child.output, buffer, sizeof buffer) : 0;
    if (n <= 0) {
      StopBackground(&child, SIGKILL);
      return child;
    }
    seen.append(buffer, static_cast<size_t>(n));
  }
  return child;
}

void StopBackground(BackgroundChild* child, int signal) {
  if (child->pid > 0) {
    kill(child->pid, signal);
    int status;
    while (waitpid(child->pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  // The reset below makes a second call harmless: pid 0 is not signalled and output -1 is not
  // closed.
  if (child->output >= 0) close(child->output);
  *child = BackgroundChild{};
}
