// The soak: many batches of up to 300 scales sent by the real Brontelix.dll under Wine to the
// simulator in its random-fault mode, each batch checked against what the scales saw; then the
// long run, many batches with the progress window in one process, with the process's object
// counts and memory at batch 10 and at the last.
//
//   soak_runner [--batches N] [--seed S] [--minutes M] [--max-scales N] [--max-registers N]
//               [--long-run N] [--wine PROGRAM] HOST_EXE
//
// After each batch:
//   - every register some scale recorded has status 1, and every status 1 was recorded by some
//     scale; every recorded register carries its scale's stamps and its own bytes;
//   - the result text names exactly the scales that did not answer every register for good
//     (as far as the 819 characters of the text hold them);
//   - the batch took no longer than its scales' faults allow.
// Exit status: 0 nothing violated, 1 a violation, 2 a run could not be made.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench/child_process.h"
#include "scalesim/scale_behaviour.h"
#include "scalesim/sim_server.h"
#include "soak/soak_plan.h"

namespace {

// What a register may cost a scale beyond its faults, and the batch beyond its slowest scale:
// generous, so that only a send that waits for nothing shows. The product's link waits three
// seconds for an answer and pauses half a second before it closes.
const double kPerRegisterMs = 60;
const double kStallMs = 3000;
const double kPauseMs = 500;
const double kBatchSlackMs = 3000;
const double kPerScaleSlackMs = 15;

struct Settings {
  std::string wine = "wine";
  std::string host;
  int batches = 40;
  std::uint64_t seed = 0;
  bool seedGiven = false;
  double minutes = 30;
  int maxScales = 300;
  int maxRegisters = 40;
  int longRun = 1000;
};

std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

struct Plan {
  std::uint64_t seed;
  int scales;
  int registers;
  int odds;
  int refusals;
};

// A batch follows from its seed alone, so a violation can be played again with --seed.
Plan MakePlan(std::uint64_t seed, const Settings& settings) {
  std::mt19937_64 rng(seed);
  Plan p;
  p.seed = seed;
  // One batch in four at the most scales; the others anywhere from one.
  p.scales = rng() % 4 == 0 ? settings.maxScales : 1 + static_cast<int>(rng() % settings.maxScales);
  p.registers = 1 + static_cast<int>(rng() % settings.maxRegisters);
  // Each kind strikes a scale's block about once in 3 to 20 blocks.
  p.odds = std::max(2, p.registers * (3 + static_cast<int>(rng() % 18)));
  p.refusals = 30;
  return p;
}

RandomFaults ScaleFaults(const Plan& plan, int scale) {
  RandomFaults r;
  r.on = true;
  r.seed = static_cast<unsigned>(Mix(plan.seed ^ (static_cast<std::uint64_t>(scale) << 32)));
  r.odds = plan.odds;
  r.refusals = plan.refusals;
  return r;
}

std::string Value(const std::string& output, const std::string& key) {
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();  // a Windows program's line end
    if (line.compare(0, key.size() + 1, key + "=") == 0) return line.substr(key.size() + 1);
  }
  return "";
}

std::string Two(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return std::string(text, 2);
}

struct Totals {
  long batches = 0;
  long registers = 0;  // registers offered to scales: scales x block size, summed
  std::map<std::string, long> faults;
  long failedScales = 0;
  long violations = 0;
};

const char* KindName(FaultKind kind) {
  switch (kind) {
    case FaultKind::Nak: return "refuse";
    case FaultKind::Nak2: return "refuse twice";
    case FaultKind::Reject: return "malformed";
    case FaultKind::Unknown: return "unknown";
    case FaultKind::Drop: return "drop";
    case FaultKind::StallOnce: return "stall once";
    case FaultKind::Slow: return "slow answer";
    default: return "other";
  }
}

class BatchCheck {
 public:
  explicit BatchCheck(const Plan& plan) : plan_(plan) {}
  void Violation(const std::string& what) {
    std::printf("VIOLATION batch seed %llu: %s\n", static_cast<unsigned long long>(plan_.seed), what.c_str());
    ++violations_;
  }
  int Violations() const { return violations_; }

 private:
  const Plan& plan_;
  int violations_ = 0;
};

// Returns false when the batch could not be run at all.
bool RunBatch(const Settings& settings, int number, const Plan& plan, Totals* totals) {
  std::vector<ScaleSetup> setups(static_cast<std::size_t>(plan.scales));
  for (int i = 0; i < plan.scales; ++i) {
    setups[i].ip = SoakAddress(i);
    setups[i].ports = {kSoakPort};
    setups[i].random = ScaleFaults(plan, i);
  }
  // What the faults allow: the slowest scale's registers, stalls and slow answers.
  double allowedMs = 0;
  std::vector<bool> refuses(setups.size());
  for (int i = 0; i < plan.scales; ++i) {
    refuses[i] = RefusesConnections(setups[i].random);
    double ms = kPauseMs + kPerRegisterMs * plan.registers;
    for (int k = 1; k <= plan.registers && !refuses[i]; ++k)
      for (FaultKind kind : DrawnFaults(setups[i].random, k)) {
        if (kind == FaultKind::StallOnce) ms += kStallMs;
        if (kind == FaultKind::Slow) ms += kSlowAnswerMs;
        ms += kPerRegisterMs;  // the repeat or reconnect the fault brings
      }
    allowedMs = std::max(allowedMs, ms);
  }
  allowedMs += kBatchSlackMs + kPerScaleSlackMs * plan.scales;

  SimServer sim;
  std::string error;
  if (!sim.StartSetups(setups, &error)) {
    std::fprintf(stderr, "soak: the simulator did not start: %s\n", error.c_str());
    return false;
  }
  const unsigned tag = static_cast<unsigned>(plan.seed % 10000000u);
  ChildOutcome run = RunChild({settings.wine, settings.host, "batch", std::to_string(plan.scales),
                               std::to_string(plan.registers), std::to_string(tag)},
                              allowedMs / 1000 + 60);
  sim.Stop();

  BatchCheck check(plan);
  const std::string statuses = Value(run.output, "status");
  const std::string elapsedText = Value(run.output, "elapsed_ms");
  if (run.timedOut || run.exitCode != 0 || statuses.size() != static_cast<std::size_t>(plan.registers) ||
      elapsedText.empty()) {
    check.Violation("the host did not finish its batch (exit " + std::to_string(run.exitCode) +
                    (run.timedOut ? ", killed after its time" : "") + "): " + run.output);
    totals->violations += check.Violations();
    return true;
  }
  const std::string result = Value(run.output, "result");
  const double elapsedMs = std::atof(elapsedText.c_str());

  // Registers: recorded somewhere exactly when their status is 1; each with its scale's stamps.
  std::vector<bool> recorded(static_cast<std::size_t>(plan.registers), false);
  std::set<std::string> failed;
  long faults = 0;
  for (int i = 0; i < plan.scales; ++i) {
    const std::string ip = SoakAddress(i);
    int previous = -1;
    for (const std::string& got : sim.Accepted(i)) {
      const int k = SoakIndex(got);
      if (k < 0 || k >= plan.registers) {
        check.Violation(ip + " recorded bytes that are no register of this batch");
        continue;
      }
      char own[130];
      SoakRegister(tag, k, own);
      std::string expected(own, 130);
      for (char& c : expected)
        if (c == 0) c = '0';
      expected.replace(0, 2, Two(i % 100));
      expected.replace(4, 2, Two((i * 7) % 100));
      if (got != expected) check.Violation(ip + " recorded register " + std::to_string(k) + " with other bytes or stamps");
      if (k <= previous) check.Violation(ip + " recorded register " + std::to_string(k) + " out of order or twice");
      previous = k;
      recorded[k] = true;
    }
    if (sim.Resolved(i) < plan.registers) failed.insert(ip);
    if (refuses[i]) {
      ++totals->faults["refuse connections"];
      ++faults;
    } else {
      for (int k = 1; k <= sim.Counted(i); ++k)
        for (FaultKind kind : DrawnFaults(setups[i].random, k)) {
          ++totals->faults[KindName(kind)];
          ++faults;
        }
    }
  }
  for (int k = 0; k < plan.registers; ++k) {
    if (statuses[k] == '1' && !recorded[k]) check.Violation("register " + std::to_string(k) + " has status 1 but no scale recorded it");
    if (statuses[k] != '1' && recorded[k]) check.Violation("register " + std::to_string(k) + " was recorded but has status " + statuses.substr(k, 1));
  }

  // The result text: the failed scales' addresses, each once, as many as the text holds.
  std::set<std::string> named;
  if (result != "OK") {
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = result.find(';', start);
      const std::string ip = result.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (!named.insert(ip).second) check.Violation("the result text names " + ip + " twice");
      if (!failed.count(ip)) check.Violation("the result text names " + ip + ", which took every register");
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  for (const std::string& ip : failed) {
    // An address left out must have been one that no longer fitted (819 characters with ";").
    const bool fits = result.size() + 1 + ip.size() + 1 <= 819;
    if (!named.count(ip) && (result == "OK" || fits))
      check.Violation("the result text leaves out " + ip + ", which did not take every register");
  }
  if (elapsedMs > allowedMs)
    check.Violation("the batch took " + std::to_string(static_cast<long>(elapsedMs)) + " ms, its faults allow " +
                    std::to_string(static_cast<long>(allowedMs)));

  std::printf("batch %3d  seed %-20llu %3d scales x %2d registers  %4ld faults  %3zu scales failed  %6.1f s (allowed %.1f s)\n",
              number, static_cast<unsigned long long>(plan.seed), plan.scales, plan.registers, faults,
              failed.size(), elapsedMs / 1000, allowedMs / 1000);
  std::fflush(stdout);
  ++totals->batches;
  totals->registers += static_cast<long>(plan.scales) * plan.registers;
  totals->failedScales += static_cast<long>(failed.size());
  totals->violations += check.Violations();
  return true;
}

// Values of the host's "batch=N key=value ..." line for batch N.
std::map<std::string, std::string> Snapshot(const std::string& output, int batch) {
  std::map<std::string, std::string> values;
  std::istringstream lines(output);
  std::string line;
  const std::string head = "batch=" + std::to_string(batch) + " ";
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.compare(0, head.size(), head) != 0) continue;
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
      const std::size_t eq = word.find('=');
      if (eq != std::string::npos) values[word.substr(0, eq)] = word.substr(eq + 1);
    }
  }
  return values;
}

// Returns the number of violations, or -1 when the run could not be made.
int LongRun(const Settings& settings) {
  const int scales = 5, registers = 3;
  std::vector<ScaleSetup> setups(scales);
  for (int i = 0; i < scales; ++i) {
    setups[i].ip = SoakAddress(i);
    setups[i].ports = {kSoakPort};
  }
  SimServer sim;
  std::string error;
  if (!sim.StartSetups(setups, &error)) {
    std::fprintf(stderr, "soak: the simulator did not start: %s\n", error.c_str());
    return -1;
  }
  std::printf("\nlong run: %d batches of %d scales x %d registers with the progress window, one process\n",
              settings.longRun, scales, registers);
  std::fflush(stdout);
  // Each batch pauses half a second and opens and closes its window; three hours is no batch.
  ChildOutcome run = RunChild({settings.wine, settings.host, "longrun", std::to_string(settings.longRun),
                               std::to_string(scales), std::to_string(registers)},
                              60 + settings.longRun * 5.0);
  sim.Stop();
  if (run.timedOut || run.exitCode != 0) {
    std::printf("VIOLATION long run: the host did not finish (exit %d%s)\n%s", run.exitCode,
                run.timedOut ? ", killed after its time" : "", run.output.c_str());
    return 1;
  }
  const auto first = Snapshot(run.output, 10);
  const auto last = Snapshot(run.output, settings.longRun);
  const char* rows[][2] = {{"handles", "handles"},
                           {"gdi", "GDI objects"},
                           {"user", "USER objects"},
                           {"private_kb", "private memory, KB"},
                           {"painted_rows", "rows painted green"}};
  std::printf("%-22s %12s %12s   %s\n", "", "batch 10", ("batch " + std::to_string(settings.longRun)).c_str(), "counted by");
  for (const auto& row : rows) {
    auto a = first.find(row[0]), b = last.find(row[0]);
    auto from = last.find(std::string(row[0]) + "_from");
    std::printf("%-22s %12s %12s   %s\n", row[1], a == first.end() ? "?" : a->second.c_str(),
                b == last.end() ? "?" : b->second.c_str(), from == last.end() ? "" : from->second.c_str());
  }
  std::printf("batches that were not OK: %s\n", Value(run.output, "failed_batches").c_str());

  int violations = 0;
  auto number = [](const std::map<std::string, std::string>& m, const char* key) {
    auto found = m.find(key);
    return found == m.end() ? -1L : std::atol(found->second.c_str());
  };
  // Counts may move by a few (Wine's own caches); what a leak of one object a batch would give
  // over a thousand batches cannot hide in that.
  for (const char* key : {"handles", "gdi", "user"}) {
    if (number(first, key) < 0 || number(last, key) < 0 || number(last, key) > number(first, key) + 20) {
      std::printf("VIOLATION long run: %s went from %ld to %ld\n", key, number(first, key), number(last, key));
      ++violations;
    }
  }
  // The memory must be the host's own: a count taken of another process (Wine's server) would
  // hide any growth.
  const std::string hostName = settings.host.substr(settings.host.find_last_of('/') + 1);
  for (const auto* snapshot : {&first, &last}) {
    auto of = snapshot->find("private_kb_of");
    if (number(*snapshot, "private_kb") < 0 || of == snapshot->end() || of->second != hostName) {
      std::printf("VIOLATION long run: private memory was not read for %s but for %s\n", hostName.c_str(),
                  of == snapshot->end() ? "?" : of->second.c_str());
      ++violations;
    }
  }
  if (number(last, "private_kb") > number(first, "private_kb") + 16 * 1024) {
    std::printf("VIOLATION long run: private memory grew by more than 16 MB\n");
    ++violations;
  }
  if (number(last, "painted_rows") != scales) {
    std::printf("VIOLATION long run: the last window painted %ld of %d rows\n", number(last, "painted_rows"), scales);
    ++violations;
  }
  if (Value(run.output, "failed_batches") != "0") {
    std::printf("VIOLATION long run: some batches were not OK\n");
    ++violations;
  }
  return violations;
}

bool ParseArgs(int argc, char** argv, Settings* s) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--batches" && hasValue) s->batches = std::atoi(argv[++i]);
    else if (arg == "--seed" && hasValue) { s->seed = std::strtoull(argv[++i], nullptr, 10); s->seedGiven = true; }
    else if (arg == "--minutes" && hasValue) s->minutes = std::atof(argv[++i]);
    else if (arg == "--max-scales" && hasValue) s->maxScales = std::atoi(argv[++i]);
    else if (arg == "--max-registers" && hasValue) s->maxRegisters = std::atoi(argv[++i]);
    else if (arg == "--long-run" && hasValue) s->longRun = std::atoi(argv[++i]);
    else if (arg == "--wine" && hasValue) s->wine = argv[++i];
    else if (arg[0] != '-' && s->host.empty()) s->host = arg;
    else return false;
  }
  return !s->host.empty() && s->batches >= 0 && s->minutes > 0 && s->maxScales >= 1 &&
         s->maxScales <= 1000 && s->maxRegisters >= 1 && s->longRun >= 0 && (s->longRun == 0 || s->longRun >= 10);
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  if (!ParseArgs(argc, argv, &settings)) {
    std::fprintf(stderr,
                 "usage: soak_runner [--batches N] [--seed S] [--minutes M] [--max-scales N]\n"
                 "                   [--max-registers N] [--long-run N (0 or from 10)] [--wine PROGRAM] HOST_EXE\n");
    return 2;
  }
  if (!settings.seedGiven)
    settings.seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000000;
  std::printf("soak: seed %llu, up to %d batches of up to %d scales x %d registers, at most %.0f minutes\n",
              static_cast<unsigned long long>(settings.seed), settings.batches, settings.maxScales,
              settings.maxRegisters, settings.minutes);
  std::fflush(stdout);

  Totals totals;
  const auto start = std::chrono::steady_clock::now();
  for (int b = 0; b < settings.batches; ++b) {
    const double minutes = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 60;
    if (minutes >= settings.minutes) break;
    // The first batch's seed is the soak's own, so that --seed S --batches 1 plays it again.
    const std::uint64_t seed = b == 0 ? settings.seed : Mix(settings.seed + static_cast<std::uint64_t>(b)) % 1000000000000ull;
    if (!RunBatch(settings, b + 1, MakePlan(seed, settings), &totals)) return 2;
  }
  std::printf("\nbatches %ld, registers offered %ld, scales failed %ld, violations %ld\nfaults injected:",
              totals.batches, totals.registers, totals.failedScales, totals.violations);
  long all = 0;
  for (const auto& f : totals.faults) {
    std::printf(" %s %ld,", f.first.c_str(), f.second);
    all += f.second;
  }
  std::printf(" in all %ld\n", all);
  std::fflush(stdout);

  long violations = totals.violations;
  if (settings.longRun > 0) {
    const int longRun = LongRun(settings);
    if (longRun < 0) return 2;
    violations += longRun;
  }
  std::printf("\nsoak: %ld violations\n", violations);
  return violations ? 1 : 0;
}
