// The ledger through the tool: send --changes against simulated scales, what it sends and what it
// records, how it fails safe, and holds and history against what the scales recorded.
// The tool runs as a child process. Addresses 127.0.23.0/24.
#include <windows.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "encoding/register_layouts.h"
#include "scalesim/sim_server.h"
#include "tests/support/sim_start.h"
#include "tests/support/test_support_win32.h"
#include "tools/ledger_changes.h"
#include "tools/register_fields.h"

namespace {

// One scale of the ini file with the two stamps it puts on its registers. There is no port,
// because Config writes 3000 for each scale; the scales of a test therefore need different
// addresses.
struct ScaleLine {
  std::string ip;
  int master = 0;
  int group = 0;
};

std::string Config(const std::vector<ScaleLine>& scales) {
  // The count comes from the same list as the sections below, so the two cannot disagree.
  std::string ini = "[config]\r\nscales=" + std::to_string(scales.size()) + "\r\nshowWindow=0\r\n";
  for (std::size_t i = 0; i < scales.size(); ++i) {
    // Sections are numbered from 1 with two digits, so index 0 becomes "scale01".
    char section[16];
    std::snprintf(section, sizeof section, "scale%02d", static_cast<int>(i + 1));
    ini += std::string("[") + section + "]\r\nIpAddress=" + scales[i].ip + "\r\nRxPort=3000\r\n" +
           "MasterAddress=" + std::to_string(scales[i].master) + "\r\nGroup=" +
           std::to_string(scales[i].group) + "\r\n";
  }
  return ini;
}

// Articles 1001, 1002, ... with these prices (in cents).
std::string Items(const std::vector<int>& cents) {
  std::string text;
  for (std::size_t i = 0; i < cents.size(); ++i) {
    char line[128];
    // The cents are split with whole-number arithmetic, so no rounding gets in: 117 gives 1.17,
    // and %02d keeps the zero in 105, which gives 1.05. Code and name both follow from the index,
    // so article 0 is 1001, "Article 1001".
    std::snprintf(line, sizeof line, "%d,1,%d.%02d,Article %d,0,0,01/02/2025,0,0,0,x\r\n",
                  static_cast<int>(1001 + i), cents[i] / 100, cents[i] % 100, static_cast<int>(1001 + i));
    text += line;
  }
  return text;
}

// The register of article `index` (from 0) at `cents` as a scale with these stamps receives it.
std::string Stamped(std::size_t index, int cents, int master = 0, int group = 0) {
  std::wstring name = L"Article " + std::to_wstring(1001 + index);
  std::wstring date = L"01/02/2025";
  // The item holds pointers into the two local strings, so they must live until MakeRegister has
  // run. Members not set below stay zero.
  _Item item{};
  item.code = static_cast<int>(1001 + index);
  item.section = 1;
  item.price = cents / 100.0;
  item.name = &name[0];
  item.date = &date[0];
  // The layout follows the code page of the machine, so the same tests hold for either layout.
  // Since the wanted register is built by the project's own functions, a comparison with it shows
  // which registers were sent and with which stamps, not whether the layout itself is right.
  return StampedRegister(MakeRegister(LayoutForCodePage(GetACP()), item), master, group);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // getline takes off the '\n' and this the '\r'. Blank lines inside the text stay as empty
    // strings, a line end at the very end adds none, and an empty text gives no lines at all, so
    // index 0 needs some output.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<int> Prices(int count) {
  std::vector<int> cents;
  // Gives 100, 117, 134 and so on. A price depends only on its index, so a longer list begins with
  // the shorter one: going from Prices(2) to Prices(30) changes nothing in the first two articles.
  for (int i = 0; i < count; ++i) cents.push_back(100 + 17 * i);
  return cents;
}

// Each test gets its own empty data folder and so starts without a ledger. The folder is also the
// working directory of the tool.
struct CliLedger : ::testing::Test {
  TempDir data;
  std::wstring bin = BinDir();

  // Without the trailing backslash, which would escape the closing quote in CommandLine.
  std::wstring Dir() const { return data.Path().substr(0, data.Path().size() - 1); }
  std::wstring Ledger() const { return data.File(L"brontelixLedger.db"); }
  void Write(const std::vector<ScaleLine>& scales, const std::vector<int>& cents) {
    ASSERT_TRUE(WriteFileBytes(data.File(L"brontelixScales.ini"), Config(scales)));
    ASSERT_TRUE(WriteFileBytes(data.File(L"brontelixItems.txt"), Items(cents)));
  }
  // Kept apart from Run for the test that has to start the process itself in order to kill it.
  std::wstring CommandLine(const std::wstring& args) const {
    return L"\"" + bin + L"brontelix.exe\" " + args + L" --dir \"" + Dir() + L"\"";
  }
  ProcessResult Run(const std::wstring& args) { return RunProcess(CommandLine(args), data.Path()); }
};

// How many registers each scale has accepted so far, by scale number.
std::vector<std::size_t> Counts(const SimServer& sim) {
  // Running totals since the simulator started, not the numbers of one run, so the tests below add
  // up what each run should have brought.
  std::vector<std::size_t> counts;
  for (std::size_t i = 0; i < sim.ScaleCount(); ++i) counts.push_back(sim.Accepted(i).size());
  return counts;
}

// What scale `scale` accepted after its first `from` registers.
std::vector<std::string> AcceptedSince(const SimServer& sim, std::size_t scale, std::size_t from) {
  const std::vector<std::string> all = sim.Accepted(scale);
  // The start is held to the size of the list, so a scale that accepted less than expected gives
  // an empty result and a failed comparison rather than an iterator past the end.
  return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end());
}

// The first test runs again under a code page of the L2 layout, on addresses of its own.
std::string Net() {
  const char* net = std::getenv("BX_LEDGER_NET");
  // The first three parts of the address without a dot at the end, as the tests append ".1" and so
  // on. A variable that is set but empty counts as not set.
  return net && *net ? net : "127.0.23";
}

// Follows the totals of three scales through six runs: 8 each, still 8, 11 after three price
// changes, 19 after a plain send of all 8, still 19, and at last 20, 27 and 20.
TEST_F(CliLedger, FirstSendsAllThenNothingThenOnlyTheChangedArticles) {
  SimServer sim;
  const std::string a = Net() + ".1", b = Net() + ".2", c = Net() + ".3";
  ASSERT_EQ(StartScales(sim, {a + ":3000", b + ":3000", c + ":3000"}), "");
  // Different masters and groups make the register of one article differ from scale to scale, so a
  // register sent to the wrong scale would show.
  const std::vector<ScaleLine> scales = {{a, 1, 0}, {b, 2, 0}, {c, 3, 10}};
  std::vector<int> cents = Prices(8);
  Write(scales, cents);
  ASSERT_EQ(GetFileAttributesW(Ledger().c_str()), INVALID_FILE_ATTRIBUTES);

  ProcessResult r = Run(L"send --changes");
  ASSERT_EQ(r.exitCode, 0u) << r.out << r.err;
  EXPECT_EQ(Lines(r.out)[0], "OK");
  EXPECT_NE(GetFileAttributesW(Ledger().c_str()), INVALID_FILE_ATTRIBUTES) << "made on first use";
  for (std::size_t s = 0; s < 3; ++s) {
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < cents.size(); ++i) expected.push_back(Stamped(i, cents[i], scales[s].master, scales[s].group));
    EXPECT_EQ(sim.Accepted(s), expected) << "scale " << s;
  }

  r = Run(L"send --changes");
  ASSERT_EQ(r.exitCode, 0u) << r.out << r.err;
  EXPECT_EQ(Counts(sim), (std::vector<std::size_t>{8, 8, 8})) << "nothing changed, nothing sent";
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "OK");
  // The address is filled up to 17 places and the rest of the wanted text has 30, which makes the
  // 47 compared. What follows in the line is left open.
  EXPECT_EQ(lines[1].substr(0, 47), a + std::string(17 - a.size(), ' ') + "sent               0 / 0      ")
      << lines[1];
  // The file holds the result text alone; the lines per scale go only to standard output.
  EXPECT_EQ(ReadFileBytes(data.File(L"brontelixResults.txt")), "OK\r\n");

  cents[1] += 5;
  cents[4] += 5;
  cents[7] += 5;
  Write(scales, cents);
  r = Run(L"send --changes");
  ASSERT_EQ(r.exitCode, 0u) << r.out << r.err;
  for (std::size_t s = 0; s < 3; ++s)
    EXPECT_EQ(AcceptedSince(sim, s, 8),
              (std::vector<std::string>{Stamped(1, cents[1], scales[s].master, scales[s].group),
                                        Stamped(4, cents[4], scales[s].master, scales[s].group),
                                        Stamped(7, cents[7], scales[s].master, scales[s].group)}))
        << "scale " << s;
  EXPECT_NE(r.out.find("3 / 3"), std::string::npos) << r.out;

  // A plain send sends everything, as always, and the ledger follows it.
  cents[0] += 5;
  Write(scales, cents);
  r = Run(L"send");
  ASSERT_EQ(r.exitCode, 0u) << r.out << r.err;
  EXPECT_EQ(Counts(sim), (std::vector<std::size_t>{19, 19, 19}));
  r = Run(L"send --changes");
  ASSERT_EQ(r.exitCode, 0u) << r.out << r.err;
  EXPECT_EQ(Counts(sim), (std::vector<std::size_t>{19, 19, 19})) << "the plain send was recorded";

  // A scale whose stamps change needs everything again; the others, in another batch, nothing.
  std::vector<ScaleLine> moved = scales;
  moved[1].group = 20;
  cents[2] += 5;
  Write(moved, cents);
  r = Run(L"send --changes");
  ASSERT_EQ(r.exitCode, 0u) << r.out << r.err;
  // The moved scale gets all 8 articles, 19 + 8 = 27. The other two get only the one whose price
  // changed, 19 + 1 = 20.
  EXPECT_EQ(Counts(sim), (std::vector<std::size_t>{20, 27, 20}));
  EXPECT_EQ(AcceptedSince(sim, 1, 19).back(), Stamped(7, cents[7], 2, 20));
}

TEST_F(CliLedger, AScaleThatMissedARunGetsAllItMissedNextTime) {
  // Only the first address listens during the first run. The second scale gets a simulator of its
  // own later, so its list of accepted registers starts empty.
  SimServer up;
  ASSERT_EQ(StartScales(up, {"127.0.23.11:3000"}), "");
  const std::vector<ScaleLine> scales = {{"127.0.23.11", 1, 0}, {"127.0.23.12", 2, 0}};
  std::vector<int> cents = Prices(5);
  Write(scales, cents);
  ProcessResult r = Run(L"send --changes");  // 127.0.23.12 is down
  // One scale out of reach gives exit status 1, and the result text is then its address in place
  // of "OK".
  EXPECT_EQ(r.exitCode, 1u) << r.out << r.err;
  EXPECT_EQ(Lines(r.out)[0], "127.0.23.12");
  EXPECT_EQ(ReadFileBytes(data.File(L"brontelixResults.txt")), "127.0.23.12\r\n");

  SimServer later;
  ASSERT_EQ(StartScales(later, {"127.0.23.12:3000"}), "");
  cents[3] += 1;
  Write(scales, cents);
  r = Run(L"send --changes");
  EXPECT_EQ(r.exitCode, 0u) << r.out << r.err;
  EXPECT_EQ(AcceptedSince(up, 0, 5), (std::vector<std::string>{Stamped(3, cents[3], 1, 0)}));
  // The second scale needs all five articles, at the prices of now: the ledger may not take the
  // first run as done for it only because the other scale was reached.
  std::vector<std::string> all;
  for (std::size_t i = 0; i < cents.size(); ++i) all.push_back(Stamped(i, cents[i], 2, 0));
  EXPECT_EQ(later.Accepted(0), all);
}

TEST_F(CliLedger, AScaleThatRefusedARegisterGetsItsChangedArticlesAgain) {
  SimServer sim;
  // The second scale answers "malformed" to the 7th register it receives: the 2nd of the next run.
  ASSERT_EQ(StartScales(sim, {"127.0.23.21:3000", "127.0.23.22:3000:reject=7"}), "");
  const std::vector<ScaleLine> scales = {{"127.0.23.21", 1, 0}, {"127.0.23.22", 2, 0}};
  std::vector<int> cents = Prices(5);
  Write(scales, cents);
  ASSERT_EQ(Run(L"send --changes").exitCode, 0u);
  cents[0] += 1;
  cents[2] += 1;
  cents[4] += 1;
  Write(scales, cents);
  ProcessResult r = Run(L"send --changes");
  EXPECT_EQ(r.exitCode, 0u) << "passed over is still sent: " << r.out << r.err;
  EXPECT_NE(Lines(r.out)[2].find("2 / 3          passed over 1"), std::string::npos) << r.out;
  // The refused register is not among the accepted: 5 + 3 = 8 for the first scale, 5 + 2 = 7 for
  // the second.
  EXPECT_EQ(Counts(sim), (std::vector<std::size_t>{8, 7}));

  r = Run(L"send --changes");
  EXPECT_EQ(r.exitCode, 0u) << r.out << r.err;
  // The two registers accepted in the run with the refusal are sent once more along with the
  // refused one, 7 + 3 = 10: the ledger took over nothing from that run for this scale.
  EXPECT_EQ(Counts(sim), (std::vector<std::size_t>{8, 10})) << "the refusing scale gets all three again";
  EXPECT_EQ(AcceptedSince(sim, 1, 7),
            (std::vector<std::string>{Stamped(0, cents[0], 2, 0), Stamped(2, cents[2], 2, 0),
                                      Stamped(4, cents[4], 2, 0)}));
  r = Run(L"send --changes");
  EXPECT_EQ(Counts(sim), (std::vector<std::size_t>{8, 10}));
}

TEST_F(CliLedger, ARunKilledMidSendLeavesTheLedgerAsItWas) {
  SimServer sim;
  ASSERT_EQ(StartScales(sim, {"127.0.23.31:3000:delay=100"}), "");
  const std::vector<ScaleLine> scales = {{"127.0.23.31", 1, 0}};
  std::vector<int> cents = Prices(4);
  Write(scales, cents);
  ASSERT_EQ(Run(L"send --changes").exitCode, 0u);
  const std::string before = ReadFileBytes(Ledger());
  ASSERT_FALSE(before.empty());

  // With 3 cents added, the four articles already recorded differ too, so all 40 have to be sent.
  std::vector<int> changed = Prices(40);
  for (int& c : changed) c += 3;
  Write(scales, changed);
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  // CreateProcessW may write into the command line it is given, so it needs a buffer of its own
  // that can be changed.
  std::wstring cmd = CommandLine(L"send --changes --quiet");
  // RunProcess would wait for the end of the tool; here the handle is needed while it still runs.
  ASSERT_TRUE(CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                             data.Path().c_str(), &si, &pi));
  // Killed once the scale has taken a few of the 40 registers.
  for (int waited = 0; sim.Accepted(0).size() < 7 && waited < 60000; waited += 20) Sleep(20);
  TerminateProcess(pi.hProcess, 9);
  // TerminateProcess returns before the process is gone. The ledger and the count are read only
  // after this wait, when the tool can no longer change them.
  WaitForSingleObject(pi.hProcess, INFINITE);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  const std::size_t taken = sim.Accepted(0).size();
  ASSERT_GE(taken, 7u);
  ASSERT_LT(taken, 4u + 40u) << "killed mid-send";
  EXPECT_EQ(ReadFileBytes(Ledger()), before);

  ProcessResult r = Run(L"send --changes");
  EXPECT_EQ(r.exitCode, 0u) << r.out << r.err;
  // What the scale took before the kill is sent again, since nothing of that run was recorded: the
  // ledger may forget a register that arrived but must not claim one that did not.
  EXPECT_EQ(sim.Accepted(0).size(), taken + 40u) << "every changed article again";
  EXPECT_EQ(Run(L"send --changes").exitCode, 0u);
  EXPECT_EQ(sim.Accepted(0).size(), taken + 40u);
}

TEST_F(CliLedger, ALedgerThatCannotBeUsedStopsTheSendOfChanges) {
  SimServer sim;
  ASSERT_EQ(StartScales(sim, {"127.0.23.41:3000"}), "");
  const std::vector<ScaleLine> scales = {{"127.0.23.41", 1, 0}};
  Write(scales, Prices(3));
  ASSERT_EQ(Run(L"send --changes").exitCode, 0u);
  std::string bytes = ReadFileBytes(Ledger());
  // The damaged copies below cut at byte 100, and substr throws when its start lies past the end.
  ASSERT_GT(bytes.size(), 100u);
  // A results file from before, with a text the tool does not write here, shows that a refused run
  // leaves it alone.
  ASSERT_TRUE(WriteFileBytes(data.File(L"brontelixResults.txt"), "older\r\n"));

  const struct {
    const char* what;
    std::string bytes;
  } damaged[] = {
      {"its header overwritten", std::string(100, 'x') + bytes.substr(100)},
      {"cut to its first half page", bytes.substr(0, 2048)},
      {"not a database", "1001,1,1.00,Pan\r\n"},
  };
  for (const auto& d : damaged) {
    ASSERT_TRUE(WriteFileBytes(Ledger(), d.bytes));
    const ProcessResult r = Run(L"send --changes");
    EXPECT_EQ(r.exitCode, 2u) << d.what << ": " << r.out << r.err;
    EXPECT_EQ(r.out, "") << d.what;
    EXPECT_NE(r.err.find("brontelixLedger.db"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nothing sent"), std::string::npos) << r.err;
    // Still the 3 registers of the first run, after each of the damaged ledgers.
    EXPECT_EQ(Counts(sim), (std::vector<std::size_t>{3})) << d.what;
    // The tool may not replace a ledger it cannot read with a new one, which would lose the
    // records without a word.
    EXPECT_EQ(ReadFileBytes(Ledger()), d.bytes) << d.what << ": left as it was";
    EXPECT_EQ(ReadFileBytes(data.File(L"brontelixResults.txt")), "older\r\n");
  }

  // A plain send needs no ledger: it sends, and says with exit 3 that it could not record.
  const ProcessResult plain = Run(L"send");
  // The ledger is still the last damaged one, the plain text. All three articles go out, which
  // makes 3 + 3 = 6 in all.
  EXPECT_EQ(plain.exitCode, 3u) << plain.out << plain.err;
  EXPECT_EQ(Lines(plain.out)[0], "OK");
  EXPECT_NE(plain.err.find("the scales were sent to"), std::string::npos) << plain.err;
  EXPECT_EQ(Counts(sim), (std::vector<std::size_t>{6}));
}

TEST_F(CliLedger, ALedgerThatCannotBeWrittenAfterTheSendExitsWith3) {
  SimServer sim;
  ASSERT_EQ(StartScales(sim, {"127.0.23.51:3000:delay=100"}), "");
  const std::vector<ScaleLine> scales = {{"127.0.23.51", 1, 0}};
  Write(scales, Prices(2));
  ASSERT_EQ(Run(L"send --changes").exitCode, 0u);
  const std::string before = ReadFileBytes(Ledger());
  Write(scales, Prices(30));
  ProcessResult r;
  // The thread writes r, so r is read only after the join.
  std::thread run([&] { r = Run(L"send --changes"); });
  // Once the send is under way, a folder takes the name of the ledger's journal: no write can start.
  for (int waited = 0; sim.Accepted(0).size() < 4 && waited < 60000; waited += 20) Sleep(20);
  const std::wstring journal = Ledger() + L"-journal";
  const bool made = CreateDirectoryW(journal.c_str(), nullptr) != 0;
  run.join();
  RemoveDirectoryW(journal.c_str());
  // Checked only here, because an ASSERT that left the test before the join would destroy a
  // running std::thread, and that ends the whole test program.
  ASSERT_TRUE(made);
  EXPECT_EQ(r.exitCode, 3u) << r.out << r.err;
  EXPECT_EQ(Lines(r.out)[0], "OK");
  EXPECT_NE(r.err.find("the scales were sent to, but the ledger was not written"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFileBytes(Ledger()), before);
  // Prices(30) begins with the two prices already recorded, so 28 articles are new.
  EXPECT_EQ(sim.Accepted(0).size(), 2u + 28u);
}

// The hex lines of a record file, as the registers they stand for.
std::vector<std::string> RecordFile(const std::wstring& path) {
  std::vector<std::string> registers;
  for (const std::string& line : Lines(ReadFileBytes(path))) {
    std::string bytes;
    // Two hex digits make one byte: "4F4B" becomes "OK". A single digit left at the end is
    // ignored, and stoi throws on text that does not begin as a hex number.
    for (std::size_t i = 0; i + 1 < line.size(); i += 2) bytes += static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16));
    registers.push_back(bytes);
  }
  return registers;
}

std::string Fields(const std::string& stamped) {
  _Register reg = {};
  // Copies a whole register, so the string must hold at least as many bytes as reg.data.
  std::memcpy(reg.data, stamped.data(), sizeof reg.data);
  return RegisterFields(reg);
}

TEST_F(CliLedger, HoldsAndHistorySayWhatTheScalesRecorded) {
  // Declared before the simulator and therefore destroyed after it, so the record files are no
  // longer in use when their folder is removed.
  TempDir records;
  SimServer sim;
  sim.SetRecordDir(Narrow(records.Path()));
  ASSERT_EQ(StartScales(sim, {"127.0.23.61:3000", "127.0.23.62:3000:reject=2"}), "");
  const std::vector<ScaleLine> scales = {{"127.0.23.61", 4, 0}, {"127.0.23.62", 5, 1}};
  std::vector<int> cents = Prices(4);
  Write(scales, cents);
  EXPECT_EQ(Run(L"holds").exitCode, 2u) << "no ledger yet";
  const ProcessResult first = Run(L"send --changes");
  ASSERT_EQ(first.exitCode, 0u) << first.out << first.err;
  cents[2] += 1;
  Write(scales, cents);
  const ProcessResult second = Run(L"send --changes");
  ASSERT_EQ(second.exitCode, 0u) << second.out << second.err;

  // holds: per scale, the last register of each code the record file shows, field by field.
  const ProcessResult holds = Run(L"holds --scale 127.0.23.61");
  ASSERT_EQ(holds.exitCode, 0u) << holds.err;
  const std::vector<std::string> recorded = RecordFile(records.File(L"127.0.23.61_3000.hex"));
  // Four registers of the first run and the one changed article of the second.
  ASSERT_EQ(recorded.size(), 5u);
  std::map<std::string, std::string> last;
  // A later register of the same code takes the place of the earlier one, and the map puts the
  // codes in the order in which holds is expected to print them.
  for (const std::string& reg : recorded) last[RegisterCode(reg)] = reg;
  std::vector<std::string> expected = {"127.0.23.61:3000  master 4  group 0  4 articles"};
  // The second run sent this scale a single register, the last one in its file, so a register
  // equal to that one belongs to run 2 and the others to run 1.
  for (const auto& kv : last)
    expected.push_back("  " + Fields(kv.second) + "  run " + (kv.second == recorded.back() ? "2" : "1"));
  std::vector<std::string> lines = Lines(holds.out);
  // The start time differs from run to run and is cut off from the last " (" on. The heading line
  // has none, and rfind then gives npos, which keeps the line whole.
  for (std::string& line : lines) line = line.substr(0, line.rfind(" ("));  // the run's start time
  EXPECT_EQ(lines, expected);
  // The scale that refused a register of the first run holds what the second run sent it.
  const ProcessResult refused = Run(L"holds --scale 127.0.23.62:3000 --code 101003");
  ASSERT_EQ(refused.exitCode, 0u) << refused.err;
  ASSERT_EQ(Lines(refused.out).size(), 2u) << refused.out;
  const std::vector<std::string> took = RecordFile(records.File(L"127.0.23.62_3000.hex"));
  // The refused register is not in the record file: 3 of the first run, then all 4 of the second.
  // Index 3 + 2 is therefore the third article of the second run.
  ASSERT_EQ(took.size(), 3u + 4u);
  EXPECT_EQ(took.back(), Stamped(3, cents[3], 5, 1));
  EXPECT_EQ(took[3 + 2], Stamped(2, cents[2], 5, 1));
  EXPECT_EQ(Lines(refused.out)[1].substr(0, Lines(refused.out)[1].rfind(" (")), "  " + Fields(took[5]) + "  run 2");
  EXPECT_NE(Lines(refused.out)[1].find("  run 2 ("), std::string::npos);

  // history: each run with the lines send printed for it.
  const ProcessResult history = Run(L"history");
  ASSERT_EQ(history.exitCode, 0u) << history.err;
  const std::vector<std::string> h = Lines(history.out);
  // Two runs, each with a heading and a line for each of the two scales.
  ASSERT_EQ(h.size(), 6u) << history.out;
  EXPECT_EQ(h[0].find("run 1  changes  "), 0u) << h[0];
  EXPECT_NE(h[0].find("result \"OK\"  items " + std::to_string(Items(Prices(4)).size()) + " bytes, sha256 "), std::string::npos) << h[0];
  const std::vector<std::string> sent = Lines(first.out);
  // The address with its port is wider than send's column of 15.
  EXPECT_EQ(h[1], "  127.0.23.61:3000" + sent[1].substr(15) + "  recorded");
  // One refused register is enough for the run to count as not recorded for this scale, although
  // send itself ended with 0.
  EXPECT_EQ(h[2], "  127.0.23.62:3000" + sent[2].substr(15) + "  not recorded");
  EXPECT_EQ(h[3].find("run 2  changes  "), 0u) << h[3];
  // The heading of the latest run and its two scale lines.
  EXPECT_EQ(Lines(Run(L"history --last 1").out).size(), 3u);
}

}  // namespace
