// What `brontelix send` reports per scale: a line per scale after the result text, the same as a
// CSV file with --report, --quiet for the result text alone, and the failed scales named in full
// when the result text is cut. The tool runs as a child process against simulated scales.
// Addresses 127.0.13.0/24 to 127.0.16.0/24.
#include <windows.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "scalesim/sim_server.h"
#include "tests/support/output_lines.h"
#include "tests/support/scales_ini.h"
#include "tests/support/sim_start.h"
#include "tests/support/test_support_win32.h"
#include "tests/support/utf16_bytes.h"

namespace {

// Three items, as UTF-16 with its mark.
std::string ItemsFile() {
  // These three rows are the total of 3 in the expected lines and CSV rows below, so another row
  // here changes those strings too.
  return Utf16Bytes(L"1001,1,12.50,Queso,0,0,01/02/2024,0,0,0,a\r\n"
                    L"1002,1,3.10,Pan,0,0,01/02/2024,0,0,0,b\r\n"
                    L"1003,2,7.00,Vino,0,0,01/02/2024,0,0,0,c\r\n",
                    false, true);
}

// googletest constructs the fixture anew for each test, so each one has its own data folder and
// has to write its configuration and items before the first Send.
struct CliReport : ::testing::Test {
  TempDir data;
  std::wstring bin = BinDir();

  // A failed ASSERT_TRUE returns from this helper alone: the failure is recorded, but the calling
  // test goes on.
  void WriteFiles(const std::vector<std::string>& addresses) {
    ASSERT_TRUE(WriteFileBytes(data.File(L"brontelixScales.ini"), ScalesIni(addresses)));
    ASSERT_TRUE(WriteFileBytes(data.File(L"brontelixItems.txt"), ItemsFile()));
  }
  // The folder goes in without its final backslash, which would escape the closing quote and let
  // the options run into the path. The options are appended as they stand, so callers quote the
  // paths inside them.
  ProcessResult Send(const std::wstring& options) {
    const std::wstring dir = Unslashed(data.Path());
    return RunProcess(L"\"" + bin + L"brontelix.exe\" send --dir \"" + dir + L"\" " + options, data.Path());
  }
};

TEST_F(CliReport, EachScaleAsALineAndAsCsv) {
  SimServer sim;
  // An empty string means that the simulated scales are up; comparing with "" makes a failure
  // print the text that came back instead.
  ASSERT_EQ(StartScales(sim, {"127.0.13.1:3000", "127.0.13.2:3000:reject=2", "127.0.13.4:3000:drop=2",
                              "127.0.13.5:3000"}),
            "");
  // 127.0.13.3 is down.
  WriteFiles({"127.0.13.1", "127.0.13.2", "127.0.13.3", "127.0.13.4", "127.0.13.5"});
  TempDir reports;
  const ProcessResult r = Send(L"--report \"" + reports.File(L"report.csv") + L"\"");
  SCOPED_TRACE("stdout: " + r.out + "\nstderr: " + r.err);
  EXPECT_EQ(r.exitCode, 1u);

  const std::vector<std::string> lines = Lines(r.out);
  // One line of result text and five scale lines. This has to be an ASSERT, since the code below
  // indexes up to lines[5].
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "127.0.13.3");
  const char* expected[] = {
      "127.0.13.1       sent               3 / 3          passed over 0      ",
      "127.0.13.2       sent               2 / 3          passed over 1      ",
      "127.0.13.3       connection failed  0 / 3          passed over 0      ",
      "127.0.13.4       sent               3 / 3          passed over 0      ",
      "127.0.13.5       sent               3 / 3          passed over 0      ",
  };
  for (int i = 0; i < 5; ++i) {
    // The time differs from run to run. Cutting the closing " s" first leaves the time as the last
    // field, which Timeless can then take out of the comparison.
    EXPECT_EQ(Timeless(lines[i + 1].substr(0, lines[i + 1].size() - 2), ' '), expected[i]) << lines[i + 1];
    EXPECT_EQ(lines[i + 1].substr(lines[i + 1].size() - 2), " s");
  }

  const std::string csv = ReadFileBytes(reports.File(L"report.csv"));
  const std::vector<std::string> rows = Lines(csv);
  ASSERT_EQ(rows.size(), 6u) << csv;
  EXPECT_EQ(rows[0], "scale,address,outcome,accepted,total,passed over,seconds");
  const char* expectedRows[] = {
      "1,127.0.13.1,sent,3,3,0,",
      "2,127.0.13.2,sent,2,3,1,",
      "3,127.0.13.3,connection failed,0,3,0,",
      "4,127.0.13.4,sent,3,3,0,",
      "5,127.0.13.5,sent,3,3,0,",
  };
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Timeless(rows[i + 1], ','), expectedRows[i]);
  // CR LF after every row, nothing else; the scales that waited before their close took >= 0.45 s.
  EXPECT_EQ(csv.size(), [&] {
    // The rows come back without their line ends, so two bytes are added for each: six rows make
    // 12 bytes on top of their text. A missing last CR LF would leave the file two bytes short.
    std::size_t n = 0;
    for (const std::string& row : rows) n += row.size() + 2;
    return n;
  }());
  // Row 0 is the header, so the index is also the scale number, and 3, the scale that is down, is
  // left out. The seconds are what follows the last comma.
  for (int i : {1, 2, 4, 5}) EXPECT_GE(std::stod(rows[i].substr(rows[i].rfind(',') + 1)), 0.45) << rows[i];
  EXPECT_LT(std::stod(rows[3].substr(rows[3].rfind(',') + 1)), 0.45);
}

TEST_F(CliReport, QuietPrintsTheResultTextAlone) {
  SimServer sim;
  ASSERT_EQ(StartScales(sim, {"127.0.13.20:3000"}), "");
  WriteFiles({"127.0.13.20", "127.0.13.21"});  // the second is down
  TempDir reports;
  const ProcessResult r = Send(L"--quiet --report \"" + reports.File(L"report.csv") + L"\"");
  EXPECT_EQ(r.exitCode, 1u);
  // The whole output is compared, not its first line, so a scale line after the result text would
  // fail here.
  EXPECT_EQ(r.out, "127.0.13.21\r\n");
  EXPECT_EQ(Lines(ReadFileBytes(reports.File(L"report.csv"))).size(), 3u) << "the report is still written";

  // Without --report the status and the output have to stay the same.
  const ProcessResult ok = Send(L"--quiet");
  EXPECT_EQ(ok.exitCode, 1u);
  EXPECT_EQ(ok.out, "127.0.13.21\r\n");
}

TEST_F(CliReport, ASecondSendReplacesTheReport) {
  SimServer sim;
  ASSERT_EQ(StartScales(sim, {"127.0.13.30:3000"}), "");
  TempDir reports;
  const std::wstring report = L"--report \"" + reports.File(L"report.csv") + L"\"";
  // Three scales give a report of four lines, longer than the two lines of the next send, so rows
  // left over from this one would show in the later count.
  WriteFiles({"127.0.13.31", "127.0.13.32", "127.0.13.33"});  // all down
  EXPECT_EQ(Send(report).exitCode, 1u);
  EXPECT_EQ(Lines(ReadFileBytes(reports.File(L"report.csv"))).size(), 4u);
  WriteFiles({"127.0.13.30"});
  const ProcessResult r = Send(report);
  EXPECT_EQ(r.exitCode, 0u);
  const std::vector<std::string> rows = Lines(ReadFileBytes(reports.File(L"report.csv")));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(Timeless(rows[1], ','), "1,127.0.13.30,sent,3,3,0,");
}

TEST_F(CliReport, FilesWithErrorsLeaveAReportOfNoScales) {
  TempDir reports;
  const std::wstring report = L"--report \"" + reports.File(L"report.csv") + L"\"";
  // With older content in place, the test can tell a report written anew from a file that was left
  // alone.
  ASSERT_TRUE(WriteFileBytes(reports.File(L"report.csv"), "an older report\r\n"));
  ASSERT_TRUE(WriteFileBytes(data.File(L"brontelixScales.ini"), "[config]\r\nscales=1\r\n"));  // no [scale01]
  ASSERT_TRUE(WriteFileBytes(data.File(L"brontelixItems.txt"), ItemsFile()));
  const ProcessResult r = Send(report);
  // Status 2 is for a send that did not take place, where 1 is for a send in which a scale failed.
  EXPECT_EQ(r.exitCode, 2u) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(ReadFileBytes(reports.File(L"report.csv")), "scale,address,outcome,accepted,total,passed over,seconds\r\n");
}

TEST_F(CliReport, TheReportNamesEveryFailedScaleWhenTheResultTextIsCut) {
  std::vector<std::string> addresses, listening;
  for (int i = 0; i < 300; ++i) {
    // Every third scale answers; the other 200 are down.
    const std::string ip = "127.0." + std::to_string(15 + i / 200) + "." + std::to_string(1 + i % 200);
    // The order matters: addresses[i] becomes scale i + 1, which the row checks at the end rely
    // on.
    addresses.push_back(ip);
    if (i % 3 == 0) listening.push_back(ip + ":3000");
  }
  SimServer sim;
  ASSERT_EQ(StartScales(sim, listening), "");
  WriteFiles(addresses);
  TempDir reports;
  const ProcessResult r = Send(L"--report \"" + reports.File(L"report.csv") + L"\"");
  EXPECT_EQ(r.exitCode, 1u);
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 301u);

  // The result text is the library's: whole addresses of down scales, within 819 characters.
  const std::string& text = lines[0];
  EXPECT_EQ(ReadFileBytes(data.File(L"brontelixResults.txt")), text + "\r\n");
  EXPECT_LE(text.size(), 819u);
  std::set<std::string> down;
  for (int i = 0; i < 300; ++i)
    if (i % 3 != 0) down.insert(addresses[i]);
  std::set<std::string> named;
  std::istringstream parts(text);
  // Each part has to be the whole address of a down scale: a fragment such as "127.0.1" or a scale
  // that answers is not in the set. A final ';' gives no empty part, because getline stops at the
  // end of the text.
  for (std::string part; std::getline(parts, part, ';');) {
    EXPECT_EQ(down.count(part), 1u) << part;
    named.insert(part);
  }
  EXPECT_LT(named.size(), 200u);
  // The count in the message is checked against the addresses found in the text, not against a
  // fixed number.
  EXPECT_NE(r.err.find("the result text names " + std::to_string(named.size()) + " of the 200 failed scales"),
            std::string::npos)
      << r.err;

  const std::vector<std::string> rows = Lines(ReadFileBytes(reports.File(L"report.csv")));
  ASSERT_EQ(rows.size(), 301u);
  std::set<std::string> failed;
  // Starts at 1 to pass over the header, so row 1 belongs to addresses[0].
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::string& address = addresses[i - 1];
    const bool isDown = down.count(address) == 1;
    EXPECT_EQ(Timeless(rows[i], ','), std::to_string(i) + "," + address + "," +
                                          (isDown ? "connection failed,0,3,0," : "sent,3,3,0,"));
    if (rows[i].find("connection failed") != std::string::npos) failed.insert(address);
  }
  // Equal sets mean that the report has the failed scales the cut text left out, and no scale that
  // answered.
  EXPECT_EQ(failed, down);
}

}  // namespace
