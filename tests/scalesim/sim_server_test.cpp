// The simulator over real sockets: what each fault does on the wire, what a scale holds and
// records, and that bad clients lose only their own connection.
#include "scalesim/sim_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <unistd.h>

#include "scalesim/record_file.h"
#include "tests/scalesim/sim_test_client.h"
#include "wirox/wire_protocol.h"

namespace {

// Addresses of this program: 127.0.1.1 to 127.0.1.99 and 127.0.1.200.
const char* const kIp = "127.0.1.1";

// One Store and its answer. The client does not resend by itself, so a resend after a refusal is
// written as another step with the same character.
struct Step {
  char data;     // the register sent: 130 of this character
  Reply expect;  // what the scale answers
};

// A register sent and how long its answer may take: at least `atLeastMs`; under `belowMs` when
// that is not 0.
struct AnswerTime {
  char data;
  long long atLeastMs;
  long long belowMs;
};

// Stores each register in turn; each is accepted, in its time.
void ExpectAnswerTimes(SimTestClient& client, std::initializer_list<AnswerTime> times) {
  for (const AnswerTime& t : times) {
    const auto start = std::chrono::steady_clock::now();
    // The wait is longer than the default 3000 ms, so a late answer is still measured and fails on
    // its time bound instead of ending as Timeout.
    EXPECT_EQ(client.Store(RegisterOf(t.data), 5000), Reply::Accepted) << t.data;
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_GE(took.count(), t.atLeastMs) << t.data;
    if (t.belowMs) EXPECT_LT(took.count(), t.belowMs) << t.data;
  }
}

// Joins the answers into text such as "Accepted Refused ", so a mismatch prints both whole
// sequences by name.
std::string Replies(const std::vector<Reply>& replies) {
  std::string text;
  for (Reply r : replies) text += std::string(ReplyName(r)) + " ";
  return text;
}

TEST(SimServer, AnswersEveryFaultOnTheWire) {
  // The number in an option picks a register by its place in the scale's count. With nak=2, 'a' is
  // register 1 and passes, 'b' is register 2 and is refused once, then taken when sent again;
  // nak2=1 refuses 'a' twice before taking it.
  const struct {
    const char* options;
    std::vector<Step> steps;
    std::vector<char> accepted;  // what the scale holds at the end
  } cases[] = {
      {"", {{'a', Reply::Accepted}, {'b', Reply::Accepted}}, {'a', 'b'}},
      {"nak=2", {{'a', Reply::Accepted}, {'b', Reply::Refused}, {'b', Reply::Accepted}}, {'a', 'b'}},
      {"nak2=1", {{'a', Reply::Refused}, {'a', Reply::Refused}, {'a', Reply::Accepted}}, {'a'}},
      {"reject=1", {{'a', Reply::Malformed}, {'b', Reply::Accepted}}, {'b'}},
      {"unknown=2", {{'a', Reply::Accepted}, {'b', Reply::Unknown}, {'c', Reply::Accepted}}, {'a', 'c'}},
      {"stall=2", {{'a', Reply::Accepted}, {'b', Reply::Timeout}, {'b', Reply::Timeout}}, {'a'}},
      {"drop=1", {{'a', Reply::Closed}}, {}},
  };
  int n = 10;
  for (const auto& c : cases) {
    std::string address = "127.0.1." + std::to_string(n++);
    SimServer sim;
    std::string error;
    ASSERT_TRUE(sim.Start({address + ":3000" + (c.options[0] ? std::string(":") + c.options : "")}, &error))
        << error;
    SimTestClient client;
    ASSERT_TRUE(client.Connect(address, 3000)) << c.options;
    std::vector<Reply> got, want;
    for (const Step& s : c.steps) {
      // Only the stall case should run into this timeout, and it does so twice, so 400 ms keeps
      // the test short.
      got.push_back(client.Store(RegisterOf(s.data), 400));
      want.push_back(s.expect);
    }
    EXPECT_EQ(Replies(got), Replies(want)) << "options '" << c.options << "'";
    std::vector<std::string> held;
    for (char r : c.accepted) held.push_back(RegisterOf(r));
    // Holds both content and order: a register refused and then resent is held once, so nak=2 ends
    // with 'a', 'b'. Rejected, stalled and dropped registers are not held.
    EXPECT_EQ(sim.Accepted(0), held) << "options '" << c.options << "'";
  }
}

TEST(SimServer, DropOnceCountsTheResentRegisterOnce) {
  SimServer sim;
  ASSERT_TRUE(sim.Start({"127.0.1.20:3000:drop=2"}));
  SimTestClient client;
  ASSERT_TRUE(client.Connect("127.0.1.20", 3000));
  EXPECT_EQ(client.Store(RegisterOf('a')), Reply::Accepted);
  EXPECT_EQ(client.Store(RegisterOf('b')), Reply::Closed);
  ASSERT_TRUE(client.Connect("127.0.1.20", 3000));
  // The resend is still register 2, so drop=2 does not strike again and 'c' becomes register 3:
  // four Stores arrive, three are counted. The client's sequence goes on across the reconnect (2
  // for the first 'b', 3 for this one), so it cannot serve to recognise the resend.
  EXPECT_EQ(client.Store(RegisterOf('b')), Reply::Accepted);
  EXPECT_EQ(client.Store(RegisterOf('c')), Reply::Accepted);
  EXPECT_EQ(sim.Accepted(0), (std::vector<std::string>{RegisterOf('a'), RegisterOf('b'), RegisterOf('c')}));
  EXPECT_EQ(sim.Counted(0), 3);
  EXPECT_EQ(sim.Connections(0), 2);
}

TEST(SimServer, DropAllDropsEveryReconnectAndConnsRefusesReconnects) {
  SimServer sim;
  ASSERT_TRUE(sim.Start({"127.0.1.21:3000:dropall=1", "127.0.1.22:3000:conns=1"}));
  // A new client each time sends the same register, as a sender that reconnects after every drop
  // would.
  for (int attempt = 1; attempt <= 3; ++attempt) {
    SimTestClient client;
    ASSERT_TRUE(client.Connect("127.0.1.21", 3000)) << attempt;
    EXPECT_EQ(client.Store(RegisterOf('a')), Reply::Closed) << attempt;
  }
  // Three attempts with the same data are one register, counted although it is never held.
  EXPECT_EQ(sim.Counted(0), 1);
  EXPECT_TRUE(sim.Accepted(0).empty());

  SimTestClient first, second;
  ASSERT_TRUE(first.Connect("127.0.1.22", 3000));
  EXPECT_EQ(first.Store(RegisterOf('a')), Reply::Accepted);  // the one connection still works
  // Closing the first connection does not free its place: conns=1 limits the connections taken
  // over the whole run, not those open at once.
  first.Close();
  EXPECT_FALSE(second.Connect("127.0.1.22", 3000));
  // Scales are indexed in the order of the texts given to Start, so 1 is 127.0.1.22. The refused
  // attempt is not counted.
  EXPECT_EQ(sim.Connections(1), 1);
}

TEST(SimServer, DelaysEveryAnswer) {
  SimServer sim;
  ASSERT_TRUE(sim.Start({"127.0.1.23:3000:delay=300"}));
  SimTestClient client;
  ASSERT_TRUE(client.Connect("127.0.1.23", 3000));
  // The bound is 10 ms under the delay of 300, to allow for timer differences and for the measured
  // time being cut to whole milliseconds.
  ExpectAnswerTimes(client, {{'a', 290, 0}, {'b', 290, 0}});
}

TEST(SimServer, SlowAnswersOneRegisterLateAndRandomScalesMayRefuse) {
  SimServer sim;
  // refusals=1: a chance of one in one.
  ASSERT_TRUE(sim.Start({"127.0.1.32:3000:slow=2,stallonce=3", "127.0.1.33:3000:random=5,refusals=1"}));
  SimTestClient client;
  ASSERT_TRUE(client.Connect("127.0.1.32", 3000));
  // Both bounds follow kSlowAnswerMs: 'a' must take less than half of it, so it cannot have been
  // slowed, and 'b' nearly all of it.
  ExpectAnswerTimes(client, {{'a', 0, kSlowAnswerMs / 2}, {'b', kSlowAnswerMs - 10, 0}});
  EXPECT_EQ(client.Store(RegisterOf('c'), 300), Reply::Timeout);
  // Registers 1 and 2 have had their answer, but the stalled third is not resolved yet. Accepting
  // its resend below brings this to 3 and does not count the register a second time.
  EXPECT_EQ(sim.Resolved(0), 2);
  EXPECT_EQ(client.Store(RegisterOf('c'), 3000), Reply::Accepted);
  EXPECT_EQ(sim.Counted(0), 3);
  EXPECT_EQ(sim.Resolved(0), 3);

  SimTestClient refused;
  EXPECT_FALSE(refused.Connect("127.0.1.33", 3000));
  EXPECT_EQ(sim.Connections(1), 0);
}

TEST(SimServer, ReadsBackWhatItHolds) {
  SimServer sim;
  ASSERT_TRUE(sim.Start({"127.0.1.24:3000"}));
  SimTestClient client;
  ASSERT_TRUE(client.Connect("127.0.1.24", 3000));
  ASSERT_EQ(client.Store(RegisterOf('a')), Reply::Accepted);
  ASSERT_EQ(client.Store(RegisterOf('b')), Reply::Accepted);
  // Positions start at 1. Position 3 is just past the two held registers and 0 is before the
  // first, so both give Unknown and no data.
  const struct {
    std::uint32_t position;
    Reply reply;
    std::string data;
  } cases[] = {
      {1, Reply::Accepted, RegisterOf('a')},
      {2, Reply::Accepted, RegisterOf('b')},
      {3, Reply::Unknown, ""},
      {0, Reply::Unknown, ""},
  };
  for (const auto& c : cases) {
    std::string data;
    EXPECT_EQ(ReplyName(client.Read(c.position, &data)), ReplyName(c.reply)) << c.position;
    EXPECT_EQ(data, c.data) << c.position;
  }
  EXPECT_EQ(sim.Counted(0), 2);  // reads are not registers
}

TEST(SimServer, ScaleWithTwoPortsCountsAsOne) {
  SimServer sim;
  ASSERT_TRUE(sim.Start({"127.0.1.25:3000+3001:drop=1"}));
  SimTestClient client;
  ASSERT_TRUE(client.Connect("127.0.1.25", 3000));
  EXPECT_EQ(client.Store(RegisterOf('a')), Reply::Closed);
  // The drop used up on port 3000 must not strike again on 3001, and the resend must be taken as
  // the same register. Looking the scale up by port 3000 then finds what arrived on 3001.
  ASSERT_TRUE(client.Connect("127.0.1.25", 3001));
  EXPECT_EQ(client.Store(RegisterOf('a')), Reply::Accepted);
  EXPECT_EQ(sim.Accepted("127.0.1.25", 3000), std::vector<std::string>{RegisterOf('a')});
  EXPECT_EQ(sim.Port(0), 3000);
}

TEST(SimServer, RecordsAcceptedRegistersAsHexLines) {
  char dirTemplate[] = "/tmp/scalesim-record-XXXXXX";
  ASSERT_NE(mkdtemp(dirTemplate), nullptr);
  std::string dir = std::string(dirTemplate) + "/sub";  // created by the simulator
  SimServer sim;
  sim.SetRecordDir(dir);
  ASSERT_TRUE(sim.Start({"127.0.1.26:3000:reject=2"}));
  SimTestClient client;
  ASSERT_TRUE(client.Connect("127.0.1.26", 3000));
  // The end bytes test the hex text: 0x01 needs its leading zero, and 0xff would grow extra digits
  // if it were widened as a signed char.
  std::string first = RegisterOf('0');
  first[0] = '\x01';
  first[129] = '\xff';
  ASSERT_EQ(client.Store(first), Reply::Accepted);
  ASSERT_EQ(client.Store(RegisterOf('x')), Reply::Malformed);
  ASSERT_EQ(client.Store(RegisterOf('Z')), Reply::Accepted);

  // Read while the simulator still runs: every line is flushed when it is accepted.
  std::ifstream file(dir + "/127.0.1.26_3000.hex");
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  // Three registers were sent, but the second was rejected and leaves no line.
  ASSERT_EQ(lines.size(), 2u);
  std::string zeros;
  // The character '0' is byte 0x30, and 128 of them remain between the two changed ends of the 130
  // bytes.
  for (int i = 0; i < 128; ++i) zeros += "30";
  EXPECT_EQ(lines[0], "01" + zeros + "ff");
  EXPECT_EQ(lines[1], HexLine(RegisterOf('Z')));
  // Two digits for each of 130 bytes make 260, and 'Z' is 0x5a.
  EXPECT_EQ(lines[1].size(), 260u);
  EXPECT_EQ(lines[1].substr(0, 4), "5a5a");
  // The simulator stops before its file is removed. The order below matters as well: rmdir takes
  // only an empty directory, so the file goes first, then "sub", then its parent.
  sim.Stop();
  std::remove((dir + "/127.0.1.26_3000.hex").c_str());
  rmdir(dir.c_str());
  rmdir(dirTemplate);
}

TEST(SimServer, BadClientsLoseOnlyTheirOwnConnection) {
  SimServer sim;
  ASSERT_TRUE(sim.Start({"127.0.1.27:3000"}));
  SimTestClient good;
  ASSERT_TRUE(good.Connect("127.0.1.27", 3000));

  // Frames with zero bytes are built with an explicit length, because a string made from the
  // literal alone would end at the first zero.
  const struct {
    const char* name;
    std::string bytes;
    bool closes;  // the simulator closes; otherwise it answers Malformed or waits for more
  } cases[] = {
      {"text", "hello scale\r\n", true},
      {"reserved byte set", std::string("WXS\x01\0\x01\0\0", 8), true},
      {"payload too long", std::string("WXS\0\0\x01\x7f\xff", 8), true},
      {"binary garbage", std::string(300, '\xee'), true},
  };
  for (const auto& c : cases) {
    SimTestClient bad;
    ASSERT_TRUE(bad.Connect("127.0.1.27", 3000)) << c.name;
    ASSERT_TRUE(bad.SendRaw(c.bytes)) << c.name;
    EXPECT_EQ(bad.WaitClosed(2000), c.closes) << c.name;
    // The same data counts as a new register each time, because the one before it was already
    // accepted. This gives four, and the Store at the end makes five.
    EXPECT_EQ(good.Store(RegisterOf('g')), Reply::Accepted) << "after " << c.name;
  }

  // Half a frame, then the client vanishes.
  {
    // The 50 bytes are the 8-byte header and 42 of the 130 data bytes. Leaving the block runs the
    // client's destructor, which closes the socket in mid-frame.
    SimTestClient bad;
    ASSERT_TRUE(bad.Connect("127.0.1.27", 3000));
    std::string frame = WireMakeFrame(kWireStore, 1, RegisterOf('h').data(), kWireRegisterSize);
    ASSERT_TRUE(bad.SendRaw(frame.substr(0, 50)));
  }
  // Frames of the wrong kind or size are answered, not fatal.
  {
    SimTestClient odd;
    ASSERT_TRUE(odd.Connect("127.0.1.27", 3000));
    // These frames are well formed and only their size is wrong, 5 and 131 bytes instead of 130,
    // so the connection stays usable and nothing is counted.
    EXPECT_EQ(odd.Store("short"), Reply::Malformed);
    EXPECT_EQ(odd.Store(std::string(131, 'x')), Reply::Malformed);
    // Sequence 77 differs from the 3 that the next Store uses, so Await skips an answer to this
    // frame.
    ASSERT_TRUE(odd.SendRaw(WireMakeFrame('Q', 77, "", 0)));
    EXPECT_EQ(odd.Store(RegisterOf('o')), Reply::Accepted);
  }
  EXPECT_EQ(good.Store(RegisterOf('g')), Reply::Accepted);
  EXPECT_EQ(sim.Counted(0), 6);  // five from `good`, one from `odd`; nothing from the broken ones
}

// Resident memory of this process, in KB.
long ResidentKb() {
  std::ifstream status("/proc/self/status");
  // The value is followed by its unit; stol skips the blanks before the number and stops at the
  // unit.
  for (std::string line; std::getline(status, line);)
    if (line.compare(0, 6, "VmRSS:") == 0) return std::stol(line.substr(6));
  return -1;
}

TEST(SimServer, AClientThatNeverReadsItsAnswersCostsItLittle) {
  SimServer sim;
  ASSERT_TRUE(sim.Start({"127.0.1.30:3000"}));
  SimTestClient good, flooder;
  ASSERT_TRUE(good.Connect("127.0.1.30", 3000));
  ASSERT_EQ(good.Store(RegisterOf('r')), Reply::Accepted);
  ASSERT_TRUE(flooder.Connect("127.0.1.30", 3000));

  // Reads of register 1: 12 bytes each, 138 bytes of answer each, never read.
  const std::uint16_t kSequence = 7;
  std::string reads;
  std::string position = WireMakePosition(1);
  // All requests share one sequence number, so whichever answer is read first satisfies the Await
  // below. The 4096 frames make 49152 bytes, which Flood sends again and again.
  for (int i = 0; i < 4096; ++i) reads += WireMakeFrame(kWireRead, kSequence, position.data(), 4);
  const std::size_t kFlood = std::size_t(48) << 20;  // their answers would be 550 MB
  // The simulator runs inside this process, so answers it queued in its own memory would show up
  // here.
  const long before = ResidentKb();
  // Flood gives up after 1000 ms without progress, so fewer than 48 MB may go out once the
  // simulator stops taking requests.
  std::size_t sent = flooder.Flood(reads, kFlood, 1000);
  const long grownMb = (ResidentKb() - before) / 1024;
  EXPECT_LT(grownMb, 64) << "after " << (sent >> 20) << " MB of requests";

  EXPECT_EQ(good.Store(RegisterOf('s')), Reply::Accepted);  // the others are still served
  std::string data;
  // This only reads and sends no new request, since the flood may have stopped in the middle of a
  // frame.
  EXPECT_EQ(flooder.Await(kSequence, &data, 3000), Reply::Accepted);  // and the flooder too
  EXPECT_EQ(data, RegisterOf('r'));
}

TEST(SimServer, StartFailsCleanlyOnBadTextOrBusyAddress) {
  SimServer first;
  ASSERT_TRUE(first.Start({"127.0.1.28:3000"}));
  const struct {
    const char* name;
    std::vector<std::string> scales;
  } cases[] = {
      {"address in use", {"127.0.1.29:3000", "127.0.1.28:3000"}},
      {"bad option", {"127.0.1.29:3000:nak=zero"}},
      {"not local", {"192.0.2.1:3000"}},
  };
  for (const auto& c : cases) {
    SimServer sim;
    std::string error;
    EXPECT_FALSE(sim.Start(c.scales, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
  // The failed start above released 127.0.1.29 again.
  SimServer again;
  std::string error;
  EXPECT_TRUE(again.Start({"127.0.1.29:3000"}, &error)) << error;
}

TEST(SimServer, ServesHundredsOfScalesAndConnectionsAtOnce) {
  const int kScales = 300;
  std::vector<std::string> texts;
  // Port 0 lets the system choose a free port for each scale, so all 300 can share one address;
  // Port(i) tells which one was chosen.
  for (int i = 0; i < kScales; ++i) texts.push_back("127.0.1.200:0");
  SimServer sim;
  std::string error;
  ASSERT_TRUE(sim.Start(texts, &error)) << error;
  // The clients can be neither copied nor moved, so the vector holds pointers.
  std::vector<std::unique_ptr<SimTestClient>> clients;
  for (int i = 0; i < kScales; ++i) {
    clients.push_back(std::make_unique<SimTestClient>());
    ASSERT_TRUE(clients.back()->Connect("127.0.1.200", sim.Port(i))) << i;
  }
  for (int i = 0; i < kScales; ++i)
    ASSERT_EQ(clients[i]->Store(RegisterOf(static_cast<char>('A' + i % 26))), Reply::Accepted) << i;
  // Checked only after all the Stores, so a register that went to a wrong scale shows up.
  // Neighbours differ in their letter, which repeats every 26 scales.
  for (int i = 0; i < kScales; ++i)
    EXPECT_EQ(sim.Accepted(i), std::vector<std::string>{RegisterOf(static_cast<char>('A' + i % 26))}) << i;
}

}  // namespace
