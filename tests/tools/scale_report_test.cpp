// The per-scale report of `brontelix send`: the lines, the CSV, and telling a cut result text.
#include "tools/scale_report.h"

#include <gtest/gtest.h>

namespace {

TEST(ScaleReport, OneLinePerScale) {
  struct Case {
    ScaleReportRow row;
    const char* line;
  } cases[] = {
      {{"127.0.9.1", 1, 10, 10, 0, 612},
       "127.0.9.1        sent               10 / 10        passed over 0      0.612 s"},
      {{"127.0.9.2", 1, 9, 10, 1, 1500},
       "127.0.9.2        sent               9 / 10         passed over 1      1.500 s"},
      {{"127.0.9.4", 2, 0, 10, 0, 3},
       "127.0.9.4        connection failed  0 / 10         passed over 0      0.003 s"},
      {{"127.0.9.5", 3, 4, 10, 0, 64000},
       "127.0.9.5        sending failed     4 / 10         passed over 0      64.000 s"},
      {{"192.168.100.200", 4, 0, 10, 0, 0},
       "192.168.100.200  no link library    0 / 10         passed over 0      0.000 s"},
      {{"", 0, 0, 0, 0, 0}, "(no address)     not started        0 / 0          passed over 0      0.000 s"},
      {{"10.1.1.1", 9, 0, 1, 0, -5}, "10.1.1.1         outcome 9          0 / 1          passed over 0      0.000 s"},
  };
  for (const Case& c : cases) EXPECT_EQ(ScaleReportLine(c.row), c.line) << c.line;
}

TEST(ScaleReport, CsvWithAHeaderAndOneRowPerScaleInOrder) {
  const std::vector<ScaleReportRow> rows = {
      {"127.0.9.1", 1, 10, 10, 0, 612},
      {"127.0.9.2", 1, 9, 10, 1, 1500},
      {"", 2, 0, 10, 0, 7},
      {"odd,\"name\"", 3, 0, 10, 0, 20},
  };
  EXPECT_EQ(ScaleReportCsv(rows),
            "scale,address,outcome,accepted,total,passed over,seconds\r\n"
            "1,127.0.9.1,sent,10,10,0,0.612\r\n"
            "2,127.0.9.2,sent,9,10,1,1.500\r\n"
            "3,,connection failed,0,10,0,0.007\r\n"
            "4,\"odd,\"\"name\"\"\",sending failed,0,10,0,0.020\r\n");
  EXPECT_EQ(ScaleReportCsv({}), "scale,address,outcome,accepted,total,passed over,seconds\r\n");
}

TEST(ScaleReport, TheFailedScalesTheResultTextNames) {
  const std::vector<ScaleReportRow> rows = {
      {"10.0.0.1", 1, 1, 1, 0, 0}, {"10.0.0.2", 2, 0, 1, 0, 0}, {"10.0.0.3", 3, 0, 1, 0, 0},
      {"10.0.0.2", 2, 0, 1, 0, 0},  // the same address twice
      {"", 2, 0, 1, 0, 0},          // no address: never named
  };
  struct Case {
    const char* resultText;
    int failed, named;
  } cases[] = {
      {"10.0.0.2;10.0.0.3;10.0.0.2", 3, 3},
      {"10.0.0.3;10.0.0.2;10.0.0.2", 3, 3},  // in the order they finished
      {"10.0.0.2;10.0.0.3", 3, 2},
      {"10.0.0.3", 3, 1},
      {"", 3, 0},
      {"No wirox.dll", 0, 0},
  };
  for (const Case& c : cases) {
    const ResultTextCoverage got = CoverageOfResultText(c.resultText, rows);
    EXPECT_EQ(got.failed, c.failed) << c.resultText;
    EXPECT_EQ(got.named, c.named) << c.resultText;
  }
  EXPECT_EQ(CoverageOfResultText("OK", {{"10.0.0.1", 1, 1, 1, 0, 0}}).failed, 0);
}

// A scale whose worker never ran is named like a failed connection; a blue row is not named; an
// outcome code this version does not know counts as a failure that names its address.
TEST(ScaleReport, WhichOutcomesTheResultTextNames) {
  const std::vector<ScaleReportRow> rows = {
      {"10.0.0.5", 0, 0, 1, 0, 0}, {"10.0.0.6", 4, 0, 1, 0, 0}, {"10.0.0.7", 9, 0, 1, 0, 0}};
  const ResultTextCoverage got = CoverageOfResultText("10.0.0.5;10.0.0.7", rows);
  EXPECT_EQ(got.failed, 2);
  EXPECT_EQ(got.named, 2);
}

}  // namespace
