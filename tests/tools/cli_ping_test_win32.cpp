// `brontelix ping` as a script runs it: scales up and down, an address the check rejects, the
// report, and that the wirox.dll it connects through is the one beside the tool. The tool runs
// as a child process against scales simulated in this process. Addresses 127.0.22.0/24.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scalesim/sim_server.h"
#include "tests/support/output_lines.h"
#include "tests/support/scales_ini.h"
#include "tests/support/sim_start.h"
#include "tests/support/test_support_win32.h"

namespace {

// `count` scales in [config]; a section each for the first ones, with its port.
std::string Config(const std::vector<std::pair<std::string, int>>& scales, int count) {
  std::string ini = ConfigSection(count);
  for (std::size_t i = 0; i < scales.size(); ++i)
    ini += ScaleSection(ScaleName(static_cast<int>(i + 1)), scales[i].first,
                        "RxPort=" + std::to_string(scales[i].second) + "\r\n");
  return ini;
}

struct CliPing : ::testing::Test {
  TempDir data;

  ProcessResult Ping(const std::wstring& tool, const std::wstring& options = L"") {
    const std::wstring dir = Unslashed(data.Path());
    return RunProcess(L"\"" + tool + L"brontelix.exe\" ping --dir \"" + dir + L"\" " + options,
                      data.Path());
  }
};

TEST_F(CliPing, EveryScaleALineReachedOrNotAndTheSameAsCsv) {
  SimServer sim;
  ASSERT_EQ(StartScales(sim, {"127.0.22.1:3000", "127.0.22.3:3100:stall=1"}), "");
  // 127.0.22.2 is down; the fourth address is no address; [scale05] is missing.
  ASSERT_TRUE(WriteFileBytes(data.File(L"brontelixScales.ini"),
                             Config({{"127.0.22.1", 3000}, {"127.0.22.2", 3000}, {"127.0.22.3", 3100},
                                     {"127.0.22.300", 3000}}, 5)));
  TempDir reports;
  const ProcessResult r = Ping(BinDir(), L"--report \"" + reports.File(L"ping.csv") + L"\"");
  SCOPED_TRACE("stdout: " + r.out + "\nstderr: " + r.err);
  EXPECT_EQ(r.exitCode, 1u);
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 5u);
  const char* const expected[] = {
      "127.0.22.1       port 3000   reached    ",
      "127.0.22.2       port 3000   refused    ",
      "127.0.22.3       port 3100   reached    ",
      "127.0.22.300     port 3000   not tried  0.000 s",
      "(no address)     port 3000   not tried  0.000 s",
  };
  for (int i = 0; i < 5; ++i) EXPECT_EQ(lines[i].substr(0, std::string(expected[i]).size()), expected[i]) << i;
  // The check's configuration part came first and named what is wrong; the items are not read.
  EXPECT_NE(r.err.find("[scale04] IpAddress: error: '127.0.22.300'"), std::string::npos);
  EXPECT_NE(r.err.find("[scale05]: error: the section is missing"), std::string::npos);
  EXPECT_EQ(r.err.find("brontelixItems.txt"), std::string::npos);

  const std::vector<std::string> csv = Lines(ReadFileBytes(reports.File(L"ping.csv")));
  ASSERT_EQ(csv.size(), 6u);
  EXPECT_EQ(csv[0], "scale,address,port,outcome,seconds");
  EXPECT_EQ(Timeless(csv[1], ','), "1,127.0.22.1,3000,reached,");
  EXPECT_EQ(Timeless(csv[2], ','), "2,127.0.22.2,3000,refused,");
  EXPECT_EQ(Timeless(csv[3], ','), "3,127.0.22.3,3100,reached,");
  EXPECT_EQ(csv[4], "4,127.0.22.300,3000,not tried,0.000");
  EXPECT_EQ(csv[5], "5,,3000,not tried,0.000");
  // Connected once each and sent nothing: a stalled scale answers a ping as well.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(sim.Connections(i), 1) << i;
    EXPECT_EQ(sim.Counted(i), 0) << i;
  }
}

TEST_F(CliPing, ExitsWithZeroWhenEveryScaleAnswers) {
  SimServer sim;
  ASSERT_EQ(StartScales(sim, {"127.0.22.11:3000", "127.0.22.12:3000"}), "");
  ASSERT_TRUE(WriteFileBytes(data.File(L"brontelixScales.ini"),
                             Config({{"127.0.22.11", 3000}, {"127.0.22.12", 3000}}, 2)));
  const ProcessResult r = Ping(BinDir());
  EXPECT_EQ(r.exitCode, 0u) << r.out << r.err;
  EXPECT_EQ(Lines(r.out).size(), 2u) << r.out;
}

TEST_F(CliPing, NothingToTryIsExitStatusTwo) {
  TempDir reports;
  // No configuration at all: the check says so, the report holds its header alone.
  ProcessResult r = Ping(BinDir(), L"--report \"" + reports.File(L"ping.csv") + L"\"");
  EXPECT_EQ(r.exitCode, 2u) << r.out << r.err;
  EXPECT_NE(r.err.find("brontelixScales.ini: error:"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFileBytes(reports.File(L"ping.csv")), "scale,address,port,outcome,seconds\r\n");
  EXPECT_TRUE(r.out.empty()) << r.out;

  // A wirox.dll beside the data files is never loaded: without one beside the tool, nothing is
  // tried.
  SimServer sim;
  ASSERT_EQ(StartScales(sim, {"127.0.22.21:3000"}), "");
  ASSERT_TRUE(WriteFileBytes(data.File(L"brontelixScales.ini"), Config({{"127.0.22.21", 3000}}, 1)));
  ASSERT_TRUE(CopyFromBin(L"wirox.dll", data.Path()));
  TempDir tool;
  ASSERT_TRUE(CopyFromBin(L"brontelix.exe", tool.Path()));
  r = Ping(tool.Path());
  EXPECT_EQ(r.exitCode, 2u) << r.out << r.err;
  EXPECT_NE(r.err.find("cannot load"), std::string::npos) << r.err;
  EXPECT_EQ(sim.Connections(0), 0);
}

}  // namespace
