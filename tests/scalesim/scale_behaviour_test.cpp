// The counting and fault rules of one scale, arrival by arrival: which register an arrival is,
// which attempt of it, and what the scale answers.
#include "scalesim/scale_behaviour.h"

#include <gtest/gtest.h>

#include <map>

#include "wirox/wire_protocol.h"

namespace {

// Feeds whole registers to a ScaleBehaviour one at a time and checks the number, attempt and
// verdict it gives each. The scale keeps state between arrivals: equal bytes after a refusal, a
// drop or a stall are a further attempt at the same register, while other bytes, or any bytes
// after a final answer, start the next one. Faults are tied to register numbers, either listed by
// the test or drawn from a seed. Name only serves the failure messages.
const char* Name(Verdict v) {
  switch (v) {
    case Verdict::Accept: return "Accept";
    case Verdict::Refuse: return "Refuse";
    case Verdict::Malformed: return "Malformed";
    case Verdict::Unknown: return "Unknown";
    case Verdict::Drop: return "Drop";
    case Verdict::Stall: return "Stall";
  }
  return "?";
}

// Registers made from the same character are equal byte for byte, which is how the scale
// recognises a repeat.
std::string RegisterOf(char c) { return std::string(kWireRegisterSize, c); }

// Both numbers count from 1.
struct Expected {
  int registerNumber;
  int attempt;
  Verdict verdict;
};

// Short names keep each case on a line or two. M is also the answer to a reject fault, not only to
// a wrong length.
const Verdict A = Verdict::Accept, R = Verdict::Refuse, M = Verdict::Malformed,
              U = Verdict::Unknown, D = Verdict::Drop, S = Verdict::Stall;

TEST(ScaleBehaviour, CountsRegistersAndAnswersFaults) {
  const struct {
    const char* name;
    std::vector<Fault> faults;
    const char* arrivals;  // one character per arrival: a register of 130 such bytes
    std::vector<Expected> expected;
    int counted;
  } cases[] = {
      {"no faults", {}, "abc", {{1, 1, A}, {2, 1, A}, {3, 1, A}}, 3},
      {"equal bytes after an accept are the next register", {}, "aa", {{1, 1, A}, {2, 1, A}}, 2},
      {"nak: refused once, the repeat is accepted", {{FaultKind::Nak, 2}}, "abbc",
       {{1, 1, A}, {2, 1, R}, {2, 2, A}, {3, 1, A}}, 3},
      {"nak2: refused twice", {{FaultKind::Nak2, 2}}, "abbb", {{1, 1, A}, {2, 1, R}, {2, 2, R}, {2, 3, A}}, 2},
      {"nak then other bytes: the client moved on", {{FaultKind::Nak, 1}}, "ab", {{1, 1, R}, {2, 1, A}}, 2},
      {"reject is final: equal bytes next are a new register", {{FaultKind::Reject, 1}}, "aa",
       {{1, 1, M}, {2, 1, A}}, 2},
      {"unknown record", {{FaultKind::Unknown, 2}}, "abc", {{1, 1, A}, {2, 1, U}, {3, 1, A}}, 3},
      {"drop once, the resend counts once", {{FaultKind::Drop, 2}}, "abbc",
       {{1, 1, A}, {2, 1, D}, {2, 2, A}, {3, 1, A}}, 3},
      {"dropall drops every attempt", {{FaultKind::DropAll, 1}}, "aaa", {{1, 1, D}, {1, 2, D}, {1, 3, D}}, 1},
      {"stall never answers any attempt", {{FaultKind::Stall, 1}}, "aab", {{1, 1, S}, {1, 2, S}, {2, 1, A}}, 2},
      {"several faults", {{FaultKind::Nak, 2}, {FaultKind::Nak, 3}}, "abbcc",
       {{1, 1, A}, {2, 1, R}, {2, 2, A}, {3, 1, R}, {3, 2, A}}, 3},
      {"stall wins over nak", {{FaultKind::Nak, 1}, {FaultKind::Stall, 1}}, "aa", {{1, 1, S}, {1, 2, S}}, 1},
      {"drop wins over nak, nak then sees attempt 2", {{FaultKind::Nak, 1}, {FaultKind::Drop, 1}}, "aa",
       {{1, 1, D}, {1, 2, A}}, 1},
      {"stallonce leaves only the first attempt unanswered", {{FaultKind::StallOnce, 2}}, "abbc",
       {{1, 1, A}, {2, 1, S}, {2, 2, A}, {3, 1, A}}, 3},
      {"slow still accepts", {{FaultKind::Slow, 1}}, "ab", {{1, 1, A}, {2, 1, A}}, 2},
  };
  for (const auto& c : cases) {
    // A new scale for each case, since numbering and attempts carry over from one arrival to the
    // next.
    ScaleBehaviour scale(c.faults);
    // Stops before the loop indexes expected past its end if a case has more arrivals than
    // answers.
    ASSERT_EQ(std::string(c.arrivals).size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; c.arrivals[i]; ++i) {
      Arrival got = scale.OnRegister(std::string(kWireRegisterSize, c.arrivals[i]));
      const Expected& want = c.expected[i];
      // One check over all three values, so a failure prints the whole answer beside the wanted
      // one.
      EXPECT_TRUE(got.registerNumber == want.registerNumber && got.attempt == want.attempt &&
                  got.verdict == want.verdict)
          << c.name << ", arrival " << i + 1 << " '" << c.arrivals[i] << "': got K=" << got.registerNumber
          << " attempt " << got.attempt << " " << Name(got.verdict) << ", want K=" << want.registerNumber
          << " attempt " << want.attempt << " " << Name(want.verdict);
    }
    // Counted goes by registers and not by arrivals: dropall gets "aaa", three attempts at one
    // register, and counts 1.
    EXPECT_EQ(scale.Counted(), c.counted) << c.name;
  }
}

TEST(ScaleBehaviour, SlowAnswersGoLateAndResolvedCountsFinalAnswers) {
  ScaleBehaviour scale({{FaultKind::Slow, 2}, {FaultKind::Nak2, 3}});
  EXPECT_EQ(scale.OnRegister(RegisterOf('a')).lateMs, 0);
  // Lateness comes beside the verdict: the slow register is accepted, and is resolved like any
  // other.
  EXPECT_EQ(scale.OnRegister(RegisterOf('b')).lateMs, kSlowAnswerMs);
  EXPECT_EQ(scale.Resolved(), 2);
  scale.OnRegister(RegisterOf('c'));  // refused: the client may still repeat it
  // A register is counted at its first arrival but resolved only at its final answer, so the two
  // differ while register 3 is refused.
  EXPECT_EQ(scale.Counted(), 3);
  EXPECT_EQ(scale.Resolved(), 2);
  scale.OnRegister(RegisterOf('c'));
  scale.OnRegister(RegisterOf('c'));  // the third attempt is accepted
  EXPECT_EQ(scale.Resolved(), 3);
}

// The random mode draws from its seed alone: the same seed plays the same scale, other seeds
// others, every drawn kind comes at about its odds, and what is drawn is what the scale does.
TEST(ScaleBehaviour, RandomFaultsFollowTheSeedAndTheOdds) {
  RandomFaults random;
  random.on = true;
  random.seed = 12345;
  // Each kind is drawn for about one register in 20.
  random.odds = 20;
  std::map<FaultKind, int> drawn;
  int differ = 0;
  RandomFaults other = random;
  other.seed = 12346;
  const int registers = 20000;
  for (int k = 1; k <= registers; ++k) {
    const std::vector<FaultKind> faults = DrawnFaults(random, k);
    // Drawing again for the same register must give the same faults, so a draw may not depend on
    // earlier calls.
    EXPECT_EQ(faults, DrawnFaults(random, k));
    for (FaultKind kind : faults) ++drawn[kind];
    differ += faults != DrawnFaults(other, k);
  }
  // Independent draws of seven kinds at 1 in 20 would differ at about half of the registers, so
  // 1000 of 20000 is a low bar.
  EXPECT_GT(differ, registers / 20);
  // These two leave every attempt unanswered, so a client that repeats until it gets a final
  // answer would never finish.
  EXPECT_EQ(drawn.count(FaultKind::Stall) + drawn.count(FaultKind::DropAll), 0u);
  for (FaultKind kind : {FaultKind::Nak, FaultKind::Nak2, FaultKind::Reject, FaultKind::Unknown,
                         FaultKind::Drop, FaultKind::StallOnce, FaultKind::Slow}) {
    // 20000 / 20 = 1000 draws are expected of each kind, and 800 to 1200 are let through.
    EXPECT_GT(drawn[kind], registers / 20 * 8 / 10) << static_cast<int>(kind);
    EXPECT_LT(drawn[kind], registers / 20 * 12 / 10) << static_cast<int>(kind);
  }
  // Default settings have the random mode off.
  EXPECT_TRUE(DrawnFaults(RandomFaults{}, 1).empty());

  // The first register that draws nak2 alone is refused twice; a client that repeats every
  // register until it is answered for good gets there.
  int k = 1;
  while (DrawnFaults(random, k) != std::vector<FaultKind>{FaultKind::Nak2}) ++k;
  // No listed faults, so whatever this scale does wrong is drawn.
  ScaleBehaviour scale({}, random);
  for (int i = 1; i < k; ++i) {
    // Alternating characters make neighbouring registers differ, so none can look like a repeat of
    // the one before.
    const std::string bytes = RegisterOf(static_cast<char>('a' + i % 2));
    Verdict v;
    // Repeats on the three verdicts that leave a register open; accepted, malformed and unknown
    // are final. The loop ends because the drawn kinds refuse, drop or stall only the first
    // attempt or two.
    do v = scale.OnRegister(bytes).verdict;
    while (v == Verdict::Refuse || v == Verdict::Drop || v == Verdict::Stall);
  }
  const std::string bytes = RegisterOf(static_cast<char>('a' + k % 2));
  EXPECT_EQ(scale.OnRegister(bytes).verdict, Verdict::Refuse);
  EXPECT_EQ(scale.OnRegister(bytes).verdict, Verdict::Refuse);
  EXPECT_EQ(scale.OnRegister(bytes).verdict, Verdict::Accept);
  // Register k took three arrivals but counts once, as do the repeats before it.
  EXPECT_EQ(scale.Counted(), k);
}

TEST(ScaleBehaviour, RandomRefusalsFollowTheirOdds) {
  RandomFaults random;
  random.on = true;
  // One scale in 4 refuses, so about 1000 of the 4000 seeds.
  random.refusals = 4;
  int refusing = 0;
  for (unsigned seed = 0; seed < 4000; ++seed) {
    random.seed = seed;
    refusing += RefusesConnections(random);
  }
  EXPECT_GT(refusing, 800);
  EXPECT_LT(refusing, 1200);
  // 0 means that no scale refuses and 1 that each does, but neither matters once the mode is off.
  random.refusals = 0;
  EXPECT_FALSE(RefusesConnections(random));
  random.refusals = 1;
  EXPECT_TRUE(RefusesConnections(random));
  random.on = false;
  EXPECT_FALSE(RefusesConnections(random));
}

TEST(ScaleBehaviour, WrongLengthIsMalformedAndNotCounted) {
  ScaleBehaviour scale({{FaultKind::Nak, 1}});
  // Nothing, a single byte, and one byte to either side of the right length of 130.
  for (std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(129), std::size_t(131)}) {
    Arrival got = scale.OnRegister(std::string(size, 'x'));
    EXPECT_EQ(got.verdict, Verdict::Malformed) << size << " bytes";
    EXPECT_EQ(got.registerNumber, 0) << size << " bytes";
  }
  EXPECT_EQ(scale.Counted(), 0);
  // The fault on register 1 still waits for the first real register.
  EXPECT_EQ(scale.OnRegister(std::string(kWireRegisterSize, 'a')).verdict, Verdict::Refuse);
}

}  // namespace
