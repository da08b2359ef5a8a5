// scalesim: plays any number of scales on loopback addresses for demos, benchmarks and tests.
// Prints "ready" once every listener is up and runs until SIGINT or SIGTERM (or --idle-exit).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

#include "scalesim/scale_setup.h"
#include "scalesim/sim_server.h"

namespace {

volatile std::sig_atomic_t stopSignal = 0;

void OnSignal(int) { stopSignal = 1; }

void PrintHelp() {
  std::printf(
      "usage: scalesim --scale SCALE [--scale SCALE ...] [--record DIR] [--idle-exit SECONDS]\n"
      "\n"
      "Simulates weighing scales that take 130-byte registers over TCP from wirox.dll.\n"
      "  --scale SCALE        one scale (repeat for more)\n"
      "  --record DIR         append every accepted register to DIR/<ip>_<port>.hex as one\n"
      "                       line of 260 lowercase hex digits\n"
      "  --idle-exit SECONDS  exit after SECONDS without a connection or a received byte\n"
      "  --help               this text\n"
      "Prints 'ready' on its own line once every scale listens; stops on SIGINT or SIGTERM.\n"
      "\n%s",
      ScaleOptionsHelp());
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "scalesim: %s\n", message.c_str());
  return 2;
}

// Hundreds of scales with their connections need more descriptors than the usual soft limit.
void RaiseDescriptorLimit() {
  rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> scales;
  std::string recordDir;
  double idleExit = 0;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--help" || arg == "-h") {
      PrintHelp();
      return 0;
    } else if (arg == "--scale" && hasValue) {
      scales.push_back(argv[++i]);
    } else if (arg == "--record" && hasValue) {
      recordDir = argv[++i];
    } else if (arg == "--idle-exit" && hasValue) {
      char* end = nullptr;
      idleExit = std::strtod(argv[++i], &end);
      if (!end || *end || idleExit <= 0) return Fail("--idle-exit wants seconds above 0");
    } else {
      return Fail("unexpected argument '" + arg + "' (see --help)");
    }
  }
  if (scales.empty()) return Fail("no --scale given (see --help)");

  RaiseDescriptorLimit();
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  SimServer sim;
  sim.SetRecordDir(recordDir);
  std::string error;
  if (!sim.Start(scales, &error)) return Fail(error);
  std::printf("ready\n");
  std::fflush(stdout);

  while (!stopSignal && !(idleExit > 0 && sim.IdleSeconds() >= idleExit))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  sim.Stop();
  return 0;
}
