// Runs one program to its end and reports what Linux saw of it: exit status, what it printed,
// its peak resident memory and its CPU time. The batch benchmark starts its Windows host this
// way, because Wine's own memory counters leave the heap out.
#pragma once

#include <string>
#include <vector>

struct ChildOutcome {
  bool started = false;
  int exitCode = -1;        // -1 when it did not exit normally
  std::string output;       // its standard output
  // ru_maxrss from wait4: the largest resident set the process had, over every program it
  // exec'd, and never below the caller's own resident set when it spawned (the child shares the
  // caller's memory until its exec, and Linux counts that memory as the child's).
  long peakResidentKb = 0;
  double cpuSeconds = 0;    // user + system time of the process
};

// Starts `argv` (argv[0] looked up in PATH) with standard input on /dev/null, standard error
// inherited and standard output into a temporary file, which is read once the process has ended:
// a background process that inherits the output can then never hold the caller up.
ChildOutcome RunChild(const std::vector<std::string>& argv);

// A program that runs beside the measured ones (the simulator, a tracer) until it is stopped.
struct BackgroundChild {
  int pid = 0;     // 0 when it did not start
  int output = -1; // read end of its standard output
};

// Starts `argv` with standard input on /dev/null and standard output on a pipe. When `readyLine`
// is not empty, waits at most `timeoutMs` for the child to print that line and stops it (pid 0)
// when it does not.
BackgroundChild StartBackground(const std::vector<std::string>& argv, const std::string& readyLine,
                                int timeoutMs);

// Sends `signal` to the child and waits for it to end.
void StopBackground(BackgroundChild* child, int signal);

// The calling process's own peak resident set, which is thus the floor of every peakResidentKb.
long OwnPeakResidentKb();
