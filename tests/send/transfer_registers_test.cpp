// The transfer loop against a scripted link: every outcome of a register's send.
#include "send/transfer_registers.h"

#include <gtest/gtest.h>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

// Answers sends from a script (1 once it runs out) and records every call.
struct ScriptedLink {
  std::deque<int> sendResults;
  // Unlike sends, connects answer 0 once their script is empty, so a case that expects a working
  // new handle has to list it here.
  std::deque<int> connectResults;
  std::vector<std::string> sent;      // the 130 bytes of every send
  std::vector<int> sendConnections;   // the connection every send used
  std::vector<std::string> connectIps;
  std::vector<int> connectPorts;
  std::vector<int> progress;

  // Static, so that its address fits the plain function pointers of LinkCalls; the scripted link
  // itself comes back through `c`, which Calls() sets to `this`.
  static int Send(void* c, int connection, const char* data) {
    auto* self = static_cast<ScriptedLink*>(c);
    // Copied with its length, since a register may hold NULs, and copied at once, so that a later
    // change to the caller's buffer does not alter the record.
    self->sent.emplace_back(data, kRegisterDataSize);
    self->sendConnections.push_back(connection);
    if (self->sendResults.empty()) return 1;
    int r = self->sendResults.front();
    self->sendResults.pop_front();
    return r;
  }
  static int Connect(void* c, const char* ip, int port) {
    auto* self = static_cast<ScriptedLink*>(c);
    self->connectIps.push_back(ip);
    self->connectPorts.push_back(port);
    if (self->connectResults.empty()) return 0;
    int r = self->connectResults.front();
    self->connectResults.pop_front();
    return r;
  }
  static void Progress(void* c, int sentCount) { static_cast<ScriptedLink*>(c)->progress.push_back(sentCount); }

  // The result points back at this object, so the link must outlive the transfer that uses it.
  LinkCalls Calls() { return LinkCalls{this, &Connect, &Send}; }
  TransferProgress Progress() { return TransferProgress{this, &ScriptedLink::Progress}; }
};

// Register i is filled with the letter 'A' + i and holds no NUL, so positions 2-3, which stamping
// leaves alone, tell which register was sent: "BB" is register 1.
std::vector<_Register> MakeRegisters(int n) {
  std::vector<_Register> regs(n);
  for (int i = 0; i < n; ++i) {
    std::memset(regs[i].data, 'A' + i, kRegisterDataSize);
    regs[i].status = 0;
  }
  return regs;
}

const TransferTarget kTarget{7, 3, "127.0.0.5", 3000};

// Sends all of `regs` as a direct call does: stamps and statuses go into the registers themselves.
// `connection` is read for the first send and holds the last connect's result afterwards. Pass
// `counts` only to look at the totals.
int RunBlock(ScriptedLink& link, std::vector<_Register>& regs, int* connection,
             TransferCounts* counts = nullptr) {
  RegisterBlock block{regs.data(), static_cast<int>(regs.size()), true, nullptr};
  TransferCounts own;
  return TransferRegisters(link.Calls(), connection, kTarget, block, link.Progress(), counts ? counts : &own);
}

// One script and what it must lead to. An expected status of 0 covers both a register that was
// passed over and one that was never reached.
struct OutcomeCase {
  const char* name;
  std::deque<int> sendResults;
  std::deque<int> connectResults;
  int registers;
  int expectedResult;
  std::vector<int> expectedStatus;
  int expectedSends;
  int expectedConnection;  // after the call; the first connection is 5
  // The running number of accepted registers at each report, not register positions: with the
  // second of three rejected it is 1, 2.
  std::vector<int> expectedProgress;
  int expectedPassedOver;
};

TEST(TransferRegisters, OutcomesOfEachAnswer) {
  // Traced for "lost on every attempt": the first send on 5 answers -4, then the reconnects give
  // 9, 10 and 11, each followed by one more lost send. That makes four sends and a last connection
  // of 11; the fifth -4 and the handle 12 stay unused. In "reconnect fails" the -7 replaces the
  // old handle, which is why it is expected as the connection.
  const OutcomeCase cases[] = {
      {"all accepted", {}, {}, 3, 1, {1, 1, 1}, 3, 5, {1, 2, 3}, 0},
      {"failed attempt then accepted", {0}, {}, 1, 1, {1}, 2, 5, {1}, 0},
      {"-1 then accepted", {-1}, {}, 1, 1, {1}, 2, 5, {1}, 0},
      {"failed twice", {1, 0, -1}, {}, 3, 0, {1, 0, 0}, 3, 5, {1}, 0},
      {"lost, reconnected, accepted once", {-4}, {9}, 2, 1, {1, 1}, 3, 9, {1, 2}, 0},
      {"-3 and -5 are lost too", {-3, -5}, {9, 11}, 1, 1, {1}, 3, 11, {1}, 0},
      {"reconnect fails", {1, -4}, {-7}, 3, 0, {1, 0, 0}, 2, -7, {1}, 0},
      {"rejected second register passed over", {1, -2}, {}, 3, 1, {1, 0, 1}, 3, 5, {1, 2}, 1},
      {"-6 and unknown values passed over", {-6, 42}, {}, 3, 1, {0, 0, 1}, 3, 5, {1}, 2},
      {"repeat after a failed attempt that is rejected", {0, -2}, {}, 1, 1, {0}, 2, 5, {}, 1},
      {"lost on every attempt: bounded", {-4, -4, -4, -4, -4}, {9, 10, 11, 12}, 1, 0, {0}, 4, 11, {}, 0},
      {"no registers", {}, {}, 0, 1, {}, 0, 5, {}, 0},
  };
  for (const OutcomeCase& c : cases) {
    ScriptedLink link;
    link.sendResults = c.sendResults;
    link.connectResults = c.connectResults;
    std::vector<_Register> regs = MakeRegisters(c.registers);
    int connection = 5;
    TransferCounts counts;
    EXPECT_EQ(RunBlock(link, regs, &connection, &counts), c.expectedResult) << c.name;
    // The total must agree with the last progress report, or be 0 when none was made.
    EXPECT_EQ(counts.accepted, c.expectedProgress.empty() ? 0 : c.expectedProgress.back()) << c.name;
    EXPECT_EQ(counts.passedOver, c.expectedPassedOver) << c.name;
    std::vector<int> status;
    for (const _Register& r : regs) status.push_back(r.status);
    EXPECT_EQ(status, c.expectedStatus) << c.name;
    EXPECT_EQ(static_cast<int>(link.sent.size()), c.expectedSends) << c.name;
    EXPECT_EQ(connection, c.expectedConnection) << c.name;
    EXPECT_EQ(link.progress, c.expectedProgress) << c.name;
  }
}

TEST(TransferRegisters, ReconnectUsesTheFirstConnectsAddressAndPortAndTheNewHandle) {
  ScriptedLink link;
  link.sendResults = {-4};
  link.connectResults = {9};
  std::vector<_Register> regs = MakeRegisters(1);
  int connection = 5;
  ASSERT_EQ(RunBlock(link, regs, &connection), 1);
  ASSERT_EQ(link.connectIps.size(), 1u);
  EXPECT_EQ(link.connectIps[0], "127.0.0.5");
  EXPECT_EQ(link.connectPorts[0], 3000);
  // The lost send used 5 and its repeat must use 9; a loop that kept the old handle would show 5
  // twice.
  EXPECT_EQ(link.sendConnections, (std::vector<int>{5, 9}));
}

TEST(StampRegister, MasterAddressAndGroupAndNulFilling) {
  // Each address is written with at least two digits and cut to its first two characters: 7 gives
  // "07", 100 gives "10", -5 stays "-5" and -10 becomes "-1". The smallest int is spelled as a
  // subtraction because its digits alone do not fit an int.
  struct Case {
    int master, group;
    const char* first6;  // positions 0-5 after stamping "xyzw" + "uv" at 2-5
  } cases[] = {
      {7, 3, "07zw03"},   {0, 0, "00zw00"},   {99, 12, "99zw12"}, {100, 250, "10zw25"},
      {-5, -1, "-5zw-1"}, {-10, -99, "-1zw-9"}, {2147483647, -2147483647 - 1, "21zw-2"},
  };
  for (const Case& c : cases) {
    char data[kRegisterDataSize];
    std::memset(data, 0, sizeof data);
    // Nine characters without a terminator, so positions 9 to 129 stay NUL and must all come out
    // as '0'.
    std::memcpy(data, "xyzwuvABC", 9);
    StampRegister(data, c.master, c.group);
    EXPECT_EQ(std::string(data, 6), c.first6) << c.master << "/" << c.group;
    EXPECT_EQ(std::string(data + 6, 3), "ABC");
    EXPECT_EQ(std::string(data + 9, kRegisterDataSize - 9), std::string(kRegisterDataSize - 9, '0'));
  }
}

// With the block's third value false, stamping and filling may show only in what is sent. Register
// 1 is rejected by the -2, so its flag stays 0 while its neighbours get 1, and no status in the
// registers changes.
TEST(TransferRegisters, SharedRegistersAreReadOnlyAndAcceptanceGoesToTheFlags) {
  ScriptedLink link;
  link.sendResults = {1, -2, 1};
  std::vector<_Register> regs = MakeRegisters(3);
  // A NUL in the middle shows both sides: the link must get '0' at position 100, while the
  // comparison with `before` expects the NUL still in the caller's register.
  regs[1].data[100] = '\0';
  std::vector<_Register> before = regs;
  std::vector<std::uint8_t> accepted(3, 0);
  RegisterBlock block{regs.data(), 3, false, &accepted};
  int connection = 5;
  TransferCounts counts;
  ASSERT_EQ(TransferRegisters(link.Calls(), &connection, kTarget, block, link.Progress(), &counts), 1);
  EXPECT_EQ(accepted, (std::vector<std::uint8_t>{1, 0, 1}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(std::memcmp(regs[i].data, before[i].data, kRegisterDataSize), 0) << i;
    EXPECT_EQ(regs[i].status, 0) << i;
  }
  ASSERT_EQ(link.sent.size(), 3u);
  EXPECT_EQ(link.sent[1].substr(0, 6), "07BB03");
  EXPECT_EQ(link.sent[1][100], '0');
}

TEST(TransferRegisters, DirectCallStampsTheGivenRegisters) {
  ScriptedLink link;
  std::vector<_Register> regs = MakeRegisters(1);
  // The last byte of the register, so a fill that stopped one position early would be noticed.
  regs[0].data[129] = '\0';
  int connection = 5;
  ASSERT_EQ(RunBlock(link, regs, &connection), 1);
  EXPECT_EQ(std::string(regs[0].data, 6), "07AA03");
  EXPECT_EQ(regs[0].data[129], '0');
  EXPECT_EQ(link.sent[0], std::string(regs[0].data, kRegisterDataSize));
}

}  // namespace
