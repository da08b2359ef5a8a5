// What `brontelix ping` makes of each connect: the outcome of each result of ClientConnectEx2,
// the line and the CSV row, and the exit status.
#include "tools/ping_report.h"

#include <gtest/gtest.h>

namespace {

// The results 1 and 57 both count as reached, and -3 and -9 both as no socket, so the outcome does
// not hang on one exact value at either end. Zero, -1 and -2 each have an outcome of their own.
TEST(PingReport, EachConnectResultItsOutcome) {
  const struct {
    int result;
    const char* name;
  } cases[] = {{1, "reached"}, {57, "reached"},  {0, "refused"},  {-1, "no answer"},
               {-2, "not tried"}, {-3, "no socket"}, {-9, "no socket"}};
  for (const auto& c : cases)
    EXPECT_EQ(PingOutcomeName(PingOutcomeOf(c.result)), c.name) << c.result;
}

TEST(PingReport, LinesAndCsvInTheConfigurationsOrder) {
  // The last field is in milliseconds: 3002 prints as 3.002 s. An empty address reads "(no
  // address)" in the line but stays an empty CSV field, and the address with a comma is quoted so
  // that it remains one column. The CSV numbers the scales from 1 in the order of the rows.
  const std::vector<PingRow> rows = {
      {"192.168.1.20", 3000, PingOutcome::Reached, 4},
      {"192.168.1.21", 65535, PingOutcome::NoAnswer, 3002},
      {"", 3000, PingOutcome::NotTried, 0},
      {"10.0.0.1,x", 3000, PingOutcome::Refused, 1},
  };
  EXPECT_EQ(PingLine(rows[0]), "192.168.1.20     port 3000   reached    0.004 s");
  EXPECT_EQ(PingLine(rows[1]), "192.168.1.21     port 65535  no answer  3.002 s");
  EXPECT_EQ(PingLine(rows[2]), "(no address)     port 3000   not tried  0.000 s");
  EXPECT_EQ(PingCsv(rows),
            "scale,address,port,outcome,seconds\r\n"
            "1,192.168.1.20,3000,reached,0.004\r\n"
            "2,192.168.1.21,65535,no answer,3.002\r\n"
            "3,,3000,not tried,0.000\r\n"
            "4,\"10.0.0.1,x\",3000,refused,0.001\r\n");
  // Without scales the header is still written.
  EXPECT_EQ(PingCsv({}), "scale,address,port,outcome,seconds\r\n");
}

TEST(PingReport, ExitsWithZeroOnlyWhenEveryScaleWasReached) {
  std::vector<PingRow> rows(3);
  for (PingRow& r : rows) r.outcome = PingOutcome::Reached;
  EXPECT_EQ(PingExitCode(rows), 0);
  for (PingOutcome o : {PingOutcome::Refused, PingOutcome::NoAnswer, PingOutcome::NoSocket,
                        PingOutcome::NotTried}) {
    // Two scales stay reached while the middle one changes, so a single failure of any kind must
    // be enough for status 1.
    rows[1].outcome = o;
    EXPECT_EQ(PingExitCode(rows), 1) << PingOutcomeName(o);
  }
}

TEST(PingReport, AScaleWhoseAddressTheCheckRejectedIsNotTried) {
  // An error in the address, the port or the whole section rejects the scale. One in MasterAddress
  // does not, nor does a warning about the address. Scale 1 has no problem at all.
  Problems problems;
  problems.Error("brontelixScales.ini:[scale02] IpAddress", "'1.2.3' is not a dotted IPv4 address");
  problems.Error("brontelixScales.ini:[scale03] RxPort", "0 is outside 1-65535");
  problems.Error("brontelixScales.ini:[scale04]", "the section is missing");
  problems.Error("brontelixScales.ini:[scale05] MasterAddress", "250 is outside 0-99");
  problems.Warning("brontelixScales.ini:[scale06] IpAddress", "the same address and port as [scale01]");
  problems.Error("brontelixScales.ini:[scale100] IpAddress", "missing");
  const bool expected[] = {false, true, true, true, false, false};
  // Scales count from 1 and the array from 0, hence n - 1.
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(AddressRejected(problems, n), expected[n - 1]) << n;
  EXPECT_FALSE(AddressRejected(problems, 10)) << "scale10 is not scale100";
  EXPECT_TRUE(AddressRejected(problems, 100));
}

}  // namespace
