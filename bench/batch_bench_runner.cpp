// The batch benchmark: runs the Windows host (batch_bench_host.exe, beside Brontelix.dll and the
// stand-in wirox.dll) under Wine for each case a few times and prints, side by side, the three
// figures the batch is held to:
//   T(200 scales x 1000 registers) / T(1 x 1000)                 target <= 1.2
//   T(50 x 1000 with the window) / T(50 x 1000 without)          target <= 1.3
//   peak memory a scale of 300 x 10 000 beyond what a thread costs   target < 64 KB
// Times are the host's own measurement of the one export call; memory is the ru_maxrss that
// wait4 returns for the wine process.
//
//   batch_bench_runner [--repeats N] [--wine PROGRAM] HOST_EXE
//
// Exit status: 0 all targets met, 1 a target missed, 2 a run failed.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
};

struct Case {
  std::string label;
  std::vector<std::string> hostArgs;
  std::vector<Run> runs;
};

struct Settings {
  std::string wine = "wine";
  std::string host;
  int repeats = 3;
  int wineserver = 0;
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

double MedianCpu(const Case& c, bool server) {
  std::vector<double> v;
  for (const Run& r : c.runs) v.push_back(server ? r.serverCpuSeconds : r.cpuSeconds);
  return Median(v);
}

// Runs the host once; on any failure says why and ends the benchmark.
Run RunHost(const Settings& settings, const Case& c) {
  std::vector<std::string> argv{settings.wine, settings.host};
  argv.insert(argv.end(), c.hostArgs.begin(), c.hostArgs.end());
  double serverBefore = ProcessCpuSeconds(settings.wineserver);
  ChildOutcome outcome = RunChild(argv);
  double serverAfter = ProcessCpuSeconds(settings.wineserver);
  const char* found = std::strstr(outcome.output.c_str(), "elapsed_ms=");
  if (!outcome.started || outcome.exitCode != 0 || !found) {
    std::fprintf(stderr, "batch_bench_runner: %s failed (exit %d): %s\n", c.label.c_str(),
                 outcome.exitCode, outcome.output.c_str());
    std::exit(2);
  }
  Run run;
  run.ms = std::atof(found + std::strlen("elapsed_ms="));
  run.peakKb = outcome.peakResidentKb;
  run.cpuSeconds = outcome.cpuSeconds;
  if (serverBefore >= 0 && serverAfter >= 0) run.serverCpuSeconds = serverAfter - serverBefore;
  std::fprintf(stderr, "  %-32s %9.1f ms  peak %7.1f MB  cpu %5.2f s  wineserver cpu %5.2f s\n",
               c.label.c_str(), run.ms, run.peakKb / 1024.0, run.cpuSeconds, run.serverCpuSeconds);
  return run;
}

// Alternates the cases run by run, so that a slow spell of the machine spreads over all of them.
void RunAll(const Settings& settings, std::vector<Case*> cases) {
  for (int r = 0; r < settings.repeats; ++r)
    for (Case* c : cases) c->runs.push_back(RunHost(settings, *c));
}

Case Batch(int scales, int count, int window) {
  Case c;
  c.label = std::to_string(scales) + " x " + std::to_string(count) +
            (window ? ", window" : ", no window");
  c.hostArgs = {"items", std::to_string(scales), std::to_string(count), std::to_string(window)};
  return c;
}

Case BareThreads(int threads) {
  Case c;
  c.label = std::to_string(threads) + " bare threads";
  c.hostArgs = {"threads", std::to_string(threads)};
  return c;
}

Case Touch(int megabytes) {
  Case c;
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
    else if (settings->host.empty() && a[0] != '-')
      settings->host = a;
    else
      return false;
  }
  return !settings->host.empty() && settings->repeats > 0;
}

void PrintCase(const Case& c) {
  std::printf("  %-32s %9.1f ms  peak %8.1f MB  cpu %6.2f s  wineserver cpu %6.2f s\n",
              c.label.c_str(), MedianMs(c), MedianPeakKb(c) / 1024.0, MedianCpu(c, false),
              MedianCpu(c, true));
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  if (!ParseArguments(argc, argv, &settings)) {
    std::fprintf(stderr, "usage: batch_bench_runner [--repeats N] [--wine PROGRAM] HOST_EXE\n");
    return 2;
  }
  const char* prefix = std::getenv("WINEPREFIX");
  if (prefix) settings.wineserver = FindWineserver(prefix);
  if (!settings.wineserver)
    std::fprintf(stderr, "batch_bench_runner: no wineserver found for WINEPREFIX; its CPU time "
                         "is not shown\n");

  const int kMemoryScales = 300;
  const int kThreadsCompared = 200;
  const int kWindowScales = 50;
  const int kRegisters = 1000;
  const int kMemoryItems = 10000;
  const int kTouchMb = 64;

  // The memory figure first proves that it sees what the Windows program allocates.
  Case touchNone = Touch(0), touchSome = Touch(kTouchMb);
  // Time: one scale against many; many with and without the window.
  Case one = Batch(1, kRegisters, 0), many = Batch(kThreadsCompared, kRegisters, 0);
  Case bare = Batch(kWindowScales, kRegisters, 0), shown = Batch(kWindowScales, kRegisters, 1);
  // Memory: one scale against 300, and bare threads against bare threads.
  Case small = Batch(1, kMemoryItems, 0), large = Batch(kMemoryScales, kMemoryItems, 0);
  Case oneThread = BareThreads(1), manyThreads = BareThreads(kMemoryScales);

  std::fprintf(stderr, "batch_bench_runner: %d runs of each case\n", settings.repeats);
  RunAll(settings, {&touchNone, &touchSome});
  RunAll(settings, {&one, &many});
  RunAll(settings, {&bare, &shown});
  RunAll(settings, {&oneThread, &manyThreads, &small, &large});

  double touchSeenMb = (MedianPeakKb(touchSome) - MedianPeakKb(touchNone)) / 1024.0;
  double speedRatio = MedianMs(many) / MedianMs(one);
  double windowRatio = MedianMs(shown) / MedianMs(bare);
  double perScaleKb =
      static_cast<double>(MedianPeakKb(large) - MedianPeakKb(small)) / (kMemoryScales - 1);
  double perThreadKb =
      static_cast<double>(MedianPeakKb(manyThreads) - MedianPeakKb(oneThread)) / (kMemoryScales - 1);
  double beyondKb = perScaleKb - perThreadKb;

  std::printf("\nMedians of %d runs (time: the export call; peak: ru_maxrss of the wine process)\n",
              settings.repeats);
  for (const Case* c : {&touchNone, &touchSome, &one, &many, &bare, &shown, &oneThread,
                        &manyThreads, &small, &large})
    PrintCase(*c);
  std::printf("  touching %d MB raised the peak by %.1f MB; the runner's own peak, below which "
              "no figure can go: %.1f MB\n",
              kTouchMb, touchSeenMb, OwnPeakResidentKb() / 1024.0);
  std::printf("  a scale of %d x %d: %.1f KB; a bare thread: %.1f KB\n", kMemoryScales,
              kMemoryItems, perScaleKb, perThreadKb);

  bool speedMet = speedRatio <= 1.2;
  bool windowMet = windowRatio <= 1.3;
  bool memoryMet = beyondKb < 64;
  std::printf("\n%-52s %10s  %-9s %s\n", "figure", "measured", "target", "");
  std::printf("%-52s %10.3f  %-9s %s\n", "T(200 x 1000) / T(1 x 1000)", speedRatio, "<= 1.2",
              speedMet ? "met" : "MISSED");
  std::printf("%-52s %10.3f  %-9s %s\n", "T(50 x 1000, window) / T(50 x 1000, no window)",
              windowRatio, "<= 1.3", windowMet ? "met" : "MISSED");
  std::printf("%-52s %7.1f KB  %-9s %s\n", "peak memory a scale (300 x 10000) beyond a thread",
              beyondKb, "< 64 KB", memoryMet ? "met" : "MISSED");
  std::fflush(stdout);
  return speedMet && windowMet && memoryMet ? 0 : 1;
}
