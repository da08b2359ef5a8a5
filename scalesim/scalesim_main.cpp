// scalesim: plays any number of scales on loopback addresses for demos, benchmarks, tests and the
// release's sample. Prints "ready" once every listener is up and runs until it is asked to stop
// (SIGINT or SIGTERM; on Windows Ctrl+C or closing its console), --idle-exit, or the end of the
// command given after "--".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "scalesim/program_system.h"
#include "scalesim/scale_setup.h"
#include "scalesim/sim_server.h"

namespace {

// The option lines go in as a "%s" argument, so a percent sign added to them would print as it
// stands; one added to the text here must be doubled.
void PrintHelp() {
  std::printf(
      "usage: scalesim --scale SCALE [--scale SCALE ...] [--record DIR] [--idle-exit SECONDS]\n"
      "                [-- COMMAND [ARGUMENT ...]]\n"
      "\n"
      "Simulates weighing scales that take 130-byte registers over TCP from wirox.dll.\n"
      "  --scale SCALE        one scale (repeat for more)\n"
      "  --record DIR         append every accepted register to DIR/<ip>_<port>.hex as one\n"
      "                       line of 260 lowercase hex digits\n"
      "  --idle-exit SECONDS  exit after SECONDS without a connection or a received byte\n"
      "  -- COMMAND ...       once every scale listens, run COMMAND; stop when it ends and\n"
      "                       exit with its exit status\n"
      "  --help               this text\n"
      "Prints 'ready' on its own line once every scale listens; stops on Ctrl+C (SIGINT),\n"
      "SIGTERM or when its console is closed, and then exits with 0.\n"
      "\n%s",
      ScaleOptionsHelp());
}

// Returns the exit status for main to pass on; a COMMAND may itself end with 2, so the status
// alone does not tell the two apart.
int Fail(const std::string& message) {
  std::fprintf(stderr, "scalesim: %s\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> scales;
  std::string recordDir;
  double idleExit = 0;
  std::vector<std::string> command;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // An option given last, without its value, matches none of the branches that need one and ends
    // as an unexpected argument.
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
      // A nonzero `*end` means trailing text, as in "5s". An empty value converts to 0 and fails
      // the range check, which also keeps 0 free to mean no idle limit.
      if (!end || *end || idleExit <= 0) return Fail("--idle-exit wants seconds above 0");
    } else if (arg == "--") {
      // Everything after "--" belongs to the command, even words that look like options of
      // scalesim.
      command.assign(argv + i + 1, argv + argc);
      if (command.empty()) return Fail("-- wants a command");
      break;
    } else {
      return Fail("unexpected argument '" + arg + "' (see --help)");
    }
  }
  if (scales.empty()) return Fail("no --scale given (see --help)");

  PrepareProgram();
  SimServer sim;
  // Must precede Start, which opens the record files.
  sim.SetRecordDir(recordDir);
  std::string error;
  if (!sim.Start(scales, &error)) return Fail(error);
  std::printf("ready\n");
  // Stdout to a pipe is usually block buffered; without the flush a parent waiting for "ready"
  // could wait until exit.
  std::fflush(stdout);

  CommandRun run;
  // Runs only after Start has succeeded, so the command can connect at once.
  if (!command.empty() && !run.Start(command, &error)) {
    sim.Stop();
    return Fail(error);
  }
  int exitCode = 0;
  bool commandEnded = false;
  // With idleExit at 0 the idle test is skipped and only a stop request or the command's end
  // leaves the loop.
  while (!StopRequested() && !(idleExit > 0 && sim.IdleSeconds() >= idleExit)) {
    if (!command.empty() && run.Ended(&exitCode)) {
      commandEnded = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  sim.Stop();
  StopDone();
  // The command's status counts only if its end was what left the loop; a stop request or idle
  // exit gives 0.
  return commandEnded ? exitCode : 0;
}
