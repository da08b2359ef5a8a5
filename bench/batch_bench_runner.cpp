// The batch benchmark: runs the Windows host (batch_bench_host.exe, beside Brontelix.dll and the
// stand-in wirox.dll) under Wine for each case a few times and prints, side by side, the figures
// the batch is held to:
//   T(200 scales x 1000 registers) / T(1 x 1000)                 target <= 1.2
//   T(50 x 1000 with the window) / T(50 x 1000 without)          target <= 1.3
//   T(50 x 1000 with the window) - T(50 x 1000 without)          target < 0.1 s
//   T(200 x 1000 with the window) / T(200 x 1000 without)        target <= 1.1
//   peak memory a scale of 300 x 10 000 beyond what a thread costs   target < 64 KB
// With --tcp, the same host beside our real wirox.dll sends over TCP to the simulator:
//   T(200 x 1000) / T(1 x 1000), the simulator answering after 1 ms     target <= 5
//   wineserver requests per register                                    target <= 6
//   T(200 x 400 with the window) / T(without), answers after 5 ms       target <= 1.1
// Times are the host's own measurement of the one export call; memory is the ru_maxrss that
// wait4 returns for the wine process.
//
//   batch_bench_runner [--repeats N] [--wine PROGRAM] [--tcp TCP_HOST_EXE SCALESIM] [--tcp-only]
//                      [--window-only] HOST_EXE
//
// Exit status: 0 all targets met, 1 a target missed, 2 a run failed.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/child_process.h"
#include "bench/wineserver_cpu.h"

namespace {

struct Run {
  double ms = 0;
  long peakKb = 0;
  double cpuSeconds = 0;
  double serverCpuSeconds = -1;
  double simCpuSeconds = -1;  // TCP cases: the simulator's CPU time during the run
  double deepestKb = -1;      // the stack probe: the most stack the send path used
};

struct Case {
  std::string label;
  const std::string* host;  // the host program: beside the stand-in or the real link library
  std::vector<std::string> hostArgs;
  std::vector<Run> runs;
};

struct Settings {
  std::string wine = "wine";
  std::string host;
  std::string tcpHost;   // with --tcp: the host beside the real wirox.dll
  std::string scalesim;  // with --tcp: the simulator program
  int repeats = 3;
  int wineserver = 0;
  int simulator = 0;     // pid of the running simulator, 0 when none
  bool tcpOnly = false;  // skip the stand-in cases
  bool windowOnly = false;  // only the window's cost over the stand-in
};

template <typename T>
T Median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double MedianMs(const Case& c) {
  std::vector<double> v;
  for (const Run& r : c.runs) v.push_back(r.ms);
  return Median(v);
}

long MedianPeakKb(const Case& c) {
  std::vector<long> v;
  for (const Run& r : c.runs) v.push_back(r.peakKb);
  return Median(v);
}

// The median of one CPU figure of the runs: &Run::cpuSeconds, serverCpuSeconds or simCpuSeconds.
double MedianCpu(const Case& c, double Run::*seconds) {
  std::vector<double> v;
  for (const Run& r : c.runs) v.push_back(r.*seconds);
  return Median(v);
}

// Runs the host once; on any failure says why and ends the benchmark.
Run RunHost(const Settings& settings, const Case& c) {
  std::vector<std::string> argv{settings.wine, *c.host};
  argv.insert(argv.end(), c.hostArgs.begin(), c.hostArgs.end());
  const bool tcp = c.host == &settings.tcpHost;
  double serverBefore = ProcessCpuSeconds(settings.wineserver);
  double simBefore = tcp ? ProcessCpuSeconds(settings.simulator) : -1;
  ChildOutcome outcome = RunChild(argv);
  double serverAfter = ProcessCpuSeconds(settings.wineserver);
  double simAfter = tcp ? ProcessCpuSeconds(settings.simulator) : -1;
  const char* found = std::strstr(outcome.output.c_str(), "elapsed_ms=");
  if (!outcome.started || outcome.exitCode != 0 || !found) {
    std::fprintf(stderr, "batch_bench_runner: %s failed (exit %d): %s\n", c.label.c_str(),
                 outcome.exitCode, outcome.output.c_str());
    std::exit(2);
  }
  Run run;
  run.ms = std::atof(found + std::strlen("elapsed_ms="));
  if (const char* deepest = std::strstr(outcome.output.c_str(), "deepest_kb="))
    run.deepestKb = std::atof(deepest + std::strlen("deepest_kb="));
  run.peakKb = outcome.peakResidentKb;
  run.cpuSeconds = outcome.cpuSeconds;
  if (serverBefore >= 0 && serverAfter >= 0) run.serverCpuSeconds = serverAfter - serverBefore;
  if (simBefore >= 0 && simAfter >= 0) run.simCpuSeconds = simAfter - simBefore;
  std::fprintf(stderr, "  %-32s %9.1f ms  peak %7.1f MB  cpu %5.2f s  wineserver cpu %5.2f s",
               c.label.c_str(), run.ms, run.peakKb / 1024.0, run.cpuSeconds, run.serverCpuSeconds);
  if (tcp) std::fprintf(stderr, "  simulator cpu %5.2f s", run.simCpuSeconds);
  std::fprintf(stderr, "\n");
  return run;
}

// Alternates the cases run by run, so that a slow spell of the machine spreads over all of them.
void RunAll(const Settings& settings, std::vector<Case*> cases) {
  for (int r = 0; r < settings.repeats; ++r)
    for (Case* c : cases) c->runs.push_back(RunHost(settings, *c));
}

Case Batch(const Settings& settings, int scales, int count, int window) {
  Case c;
  c.host = &settings.host;
  c.label = std::to_string(scales) + " x " + std::to_string(count) +
            (window ? ", window" : ", no window");
  c.hostArgs = {"items", std::to_string(scales), std::to_string(count), std::to_string(window)};
  return c;
}

// The scales of a TCP case: a simulated scale at `ip`, ports `firstPort` and up.
struct SimulatedScales {
  const char* ip;
  int firstPort;
  int delayMs;
};

Case TcpBatch(const Settings& settings, int scales, int count, int window,
              const SimulatedScales& at) {
  Case c = Batch(settings, scales, count, window);
  c.host = &settings.tcpHost;
  c.label = "TCP " + c.label + ", delay=" + std::to_string(at.delayMs);
  c.hostArgs.push_back(at.ip);
  c.hostArgs.push_back(std::to_string(at.firstPort));
  return c;
}

Case BareThreads(const Settings& settings, int threads) {
  Case c;
  c.host = &settings.host;
  c.label = std::to_string(threads) + " bare threads";
  c.hostArgs = {"threads", std::to_string(threads)};
  return c;
}

Case Touch(const Settings& settings, int megabytes) {
  Case c;
  c.host = &settings.host;
  c.label = "touch " + std::to_string(megabytes) + " MB";
  c.hostArgs = {"touch", std::to_string(megabytes)};
  return c;
}

bool ParseArguments(int argc, char** argv, Settings* settings) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--repeats" && i + 1 < argc)
      settings->repeats = std::atoi(argv[++i]);
    else if (a == "--wine" && i + 1 < argc)
      settings->wine = argv[++i];
    else if (a == "--tcp-only")
      settings->tcpOnly = true;
    else if (a == "--window-only")
      settings->windowOnly = true;
    else if (a == "--tcp" && i + 2 < argc) {
      settings->tcpHost = argv[++i];
      settings->scalesim = argv[++i];
    }
    else if (settings->host.empty() && a[0] != '-')
      settings->host = a;
    else
      return false;
  }
  return !settings->host.empty() && settings->repeats > 0;
}

void PrintCase(const Case& c) {
  std::printf("  %-32s %9.1f ms  peak %8.1f MB  cpu %6.2f s  wineserver cpu %6.2f s",
              c.label.c_str(), MedianMs(c), MedianPeakKb(c) / 1024.0,
              MedianCpu(c, &Run::cpuSeconds), MedianCpu(c, &Run::serverCpuSeconds));
  if (!c.runs.empty() && c.runs[0].simCpuSeconds >= 0)
    std::printf("  simulator cpu %6.2f s", MedianCpu(c, &Run::simCpuSeconds));
  std::printf("\n");
}

// Requests the wineserver reads while the host runs case `c`: strace, attached to the server,
// logs every read(2); each request starts with one read of its 64-byte fixed part. -1 when the
// server cannot be traced.
long CountServerRequests(const Settings& settings, const Case& c) {
  if (!settings.wineserver) return -1;
  char name[] = "/tmp/batch_bench_straceXXXXXX";
  int fd = mkstemp(name);
  if (fd < 0) return -1;
  close(fd);
  BackgroundChild tracer = StartBackground(
      {"strace", "-qq", "-e", "trace=read", "-e", "signal=none", "-o", name, "-p",
       std::to_string(settings.wineserver)},
      "", 0);
  long count = -1;
  if (tracer.pid) {
    usleep(1000 * 1000);  // strace attaches within this
    RunHost(settings, c);
    usleep(200 * 1000);
    StopBackground(&tracer, SIGINT);
    std::ifstream trace(name);
    count = 0;
    for (std::string line; std::getline(trace, line);)
      if (line.compare(0, 5, "read(") == 0 && line.size() > 10 &&
          line.compare(line.size() - 10, 10, ", 64) = 64") == 0)
        ++count;
  }
  unlink(name);
  return count > 0 ? count : -1;
}

struct Figure {
  const char* name;
  double measured;  // negative when it could not be measured
  bool below;       // met when measured < target; otherwise when measured <= target
  double target;
  const char* unit;
};

// Prints the figures beside their targets; true when every one is met.
bool PrintFigures(const std::vector<Figure>& figures) {
  bool all = true;
  std::printf("\n%-60s %10s  %-9s\n", "figure", "measured", "target");
  for (const Figure& f : figures) {
    bool met = f.measured >= 0 && (f.below ? f.measured < f.target : f.measured <= f.target);
    all = all && met;
    std::printf("%-60s %10.3f  %-2s %-6g %-3s %s\n", f.name, f.measured, f.below ? "<" : "<=",
                f.target, f.unit, met ? "met" : "MISSED");
  }
  return all;
}

// What the window costs a batch over the stand-in: its share of a batch's time, and what it adds
// whatever the batch's length (closeTime 0, so the window closes as the sending ends).
void WindowFigures(const Settings& settings, std::vector<Figure>* figures) {
  const int kWindowScales = 50;
  const int kRegisters = 1000;
  Case bare = Batch(settings, kWindowScales, kRegisters, 0);
  Case shown = Batch(settings, kWindowScales, kRegisters, 1);
  RunAll(settings, {&bare, &shown});
  std::printf("The progress window over the stand-in link library\n");
  for (const Case* c : {&bare, &shown}) PrintCase(*c);
  figures->push_back({"T(50 x 1000, window) / T(50 x 1000, no window)",
                      MedianMs(shown) / MedianMs(bare), false, 1.3, ""});
  // Negative would read as "not measured"; a window that costs nothing costs 0.
  double addedSeconds = std::max(0.0, (MedianMs(shown) - MedianMs(bare)) / 1000.0);
  figures->push_back({"T(50 x 1000, window) - T(50 x 1000, no window)", addedSeconds, true, 0.1,
                      "s"});
}

// The stand-in cases: the product's own cost of many scales, of the window and of memory.
void StandInFigures(const Settings& settings, std::vector<Figure>* figures) {
  const int kMemoryScales = 300;
  const int kThreadsCompared = 200;
  const int kRegisters = 1000;
  const int kMemoryItems = 10000;
  const int kTouchMb = 64;

  // The memory figure first proves that it sees what the Windows program allocates.
  Case touchNone = Touch(settings, 0), touchSome = Touch(settings, kTouchMb);
  // Time: one scale against many; many with and without the window.
  Case one = Batch(settings, 1, kRegisters, 0);
  Case many = Batch(settings, kThreadsCompared, kRegisters, 0);
  Case manyShown = Batch(settings, kThreadsCompared, kRegisters, 1);
  // Memory: one scale against 300, and bare threads against bare threads.
  Case small = Batch(settings, 1, kMemoryItems, 0);
  Case large = Batch(settings, kMemoryScales, kMemoryItems, 0);
  Case oneThread = BareThreads(settings, 1), manyThreads = BareThreads(settings, kMemoryScales);

  RunAll(settings, {&touchNone, &touchSome});
  RunAll(settings, {&one, &many, &manyShown});
  RunAll(settings, {&oneThread, &manyThreads, &small, &large});

  double touchSeenMb = (MedianPeakKb(touchSome) - MedianPeakKb(touchNone)) / 1024.0;
  double perScaleKb =
      static_cast<double>(MedianPeakKb(large) - MedianPeakKb(small)) / (kMemoryScales - 1);
  double perThreadKb =
      static_cast<double>(MedianPeakKb(manyThreads) - MedianPeakKb(oneThread)) / (kMemoryScales - 1);

  std::printf("Stand-in link library\n");
  for (const Case* c : {&touchNone, &touchSome, &one, &many, &manyShown, &oneThread, &manyThreads,
                        &small, &large})
    PrintCase(*c);
  std::printf("  touching %d MB raised the peak by %.1f MB; the runner's own peak, below which "
              "no figure can go: %.1f MB\n",
              kTouchMb, touchSeenMb, OwnPeakResidentKb() / 1024.0);
  std::printf("  a scale of %d x %d: %.1f KB; a bare thread: %.1f KB\n", kMemoryScales,
              kMemoryItems, perScaleKb, perThreadKb);
  figures->push_back(
      {"T(200 x 1000) / T(1 x 1000)", MedianMs(many) / MedianMs(one), false, 1.2, ""});
  figures->push_back({"T(200 x 1000, window) / T(200 x 1000, no window)",
                      MedianMs(manyShown) / MedianMs(many), false, 1.1, ""});
  figures->push_back({"peak memory a scale (300 x 10000) beyond a thread",
                      perScaleKb - perThreadKb, true, 64, "KB"});
}

// The TCP cases: our wirox.dll and the simulator, started here with every scale the cases use.
// False when the simulator does not start.
bool TcpFigures(Settings* settings, std::vector<Figure>* figures) {
  const int kScales = 200;
  const int kRegisters = 1000;
  const int kWindowRegisters = 400;
  const SimulatedScales quick{"127.0.40.1", 4000, 1};
  const SimulatedScales slow{"127.0.41.1", 5000, 5};
  // Requests per register: the difference of two single-scale runs, so that starting the host,
  // connecting and the closing pause cancel out.
  const int kCountFewer = 300, kCountMore = 1300;

  std::vector<std::string> simArgs{settings->scalesim};
  for (const SimulatedScales* at : {&quick, &slow})
    for (int i = 0; i < kScales; ++i) {
      simArgs.push_back("--scale");
      simArgs.push_back(std::string(at->ip) + ":" + std::to_string(at->firstPort + i) +
                        ":delay=" + std::to_string(at->delayMs));
    }
  BackgroundChild sim = StartBackground(simArgs, "ready", 10000);
  if (!sim.pid) {
    std::fprintf(stderr, "batch_bench_runner: the simulator %s did not start\n",
                 settings->scalesim.c_str());
    return false;
  }
  settings->simulator = sim.pid;

  Case one = TcpBatch(*settings, 1, kRegisters, 0, quick);
  Case many = TcpBatch(*settings, kScales, kRegisters, 0, quick);
  Case bare = TcpBatch(*settings, kScales, kWindowRegisters, 0, slow);
  Case shown = TcpBatch(*settings, kScales, kWindowRegisters, 1, slow);
  RunAll(*settings, {&one, &many});
  RunAll(*settings, {&bare, &shown});
  Case probe = TcpBatch(*settings, 1, kRegisters, 0, quick);
  probe.label = "TCP stack probe, 1 x 1000";
  probe.hostArgs = {"stack", std::to_string(kRegisters), quick.ip, std::to_string(quick.firstPort)};
  const double deepestKb = RunHost(*settings, probe).deepestKb;
  long fewer = CountServerRequests(*settings, TcpBatch(*settings, 1, kCountFewer, 0, quick));
  long more = CountServerRequests(*settings, TcpBatch(*settings, 1, kCountMore, 0, quick));
  StopBackground(&sim, SIGTERM);
  settings->simulator = 0;

  double perRegister = fewer > 0 && more > 0
                           ? static_cast<double>(more - fewer) / (kCountMore - kCountFewer)
                           : -1;
  std::printf("Our wirox.dll over TCP to the simulator (its CPU beside)\n");
  for (const Case* c : {&one, &many, &bare, &shown}) PrintCase(*c);
  if (perRegister >= 0)
    std::printf("  wineserver requests: %ld while 1 scale took %d registers, %ld for %d; counted "
                "by strace on the wineserver (reads of a request's 64-byte fixed part)\n",
                fewer, kCountFewer, more, kCountMore);
  else
    std::printf("  wineserver requests not counted: strace could not trace the wineserver\n");
  std::printf("  deepest stack one scale's send used (ScaleRegistersSend on a painted stack): "
              "%.1f KB; a worker reserves 256 KB\n", deepestKb);
  figures->push_back({"TCP: T(200 x 1000) / T(1 x 1000), delay=1",
                      MedianMs(many) / MedianMs(one), false, 5, ""});
  figures->push_back({"TCP: wineserver requests per register", perRegister, false, 6, ""});
  figures->push_back({"TCP: T(200 x 400, window) / T(no window), delay=5",
                      MedianMs(shown) / MedianMs(bare), false, 1.1, ""});
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  if (!ParseArguments(argc, argv, &settings)) {
    std::fprintf(stderr, "usage: batch_bench_runner [--repeats N] [--wine PROGRAM] "
                         "[--tcp TCP_HOST_EXE SCALESIM] [--tcp-only] [--window-only] HOST_EXE\n");
    return 2;
  }
  const char* prefix = std::getenv("WINEPREFIX");
  if (prefix) settings.wineserver = FindWineserver(prefix);
  if (!settings.wineserver)
    std::fprintf(stderr, "batch_bench_runner: no wineserver found for WINEPREFIX; its CPU time "
                         "is not shown\n");
  std::fprintf(stderr, "batch_bench_runner: %d runs of each case\n", settings.repeats);
  std::printf("\nMedians of %d runs (time: the export call; peak: ru_maxrss of the wine process)\n",
              settings.repeats);
  std::vector<Figure> figures;
  if (!settings.tcpOnly) WindowFigures(settings, &figures);
  if (!settings.tcpOnly && !settings.windowOnly) StandInFigures(settings, &figures);
  if (!settings.windowOnly && !settings.tcpHost.empty() && !TcpFigures(&settings, &figures))
    return 2;
  bool met = PrintFigures(figures);
  std::fflush(stdout);
  return met ? 0 : 1;
}
