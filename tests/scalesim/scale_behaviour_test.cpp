// The counting and fault rules of one scale, arrival by arrival: which register an arrival is,
// which attempt of it, and what the scale answers.
#include "scalesim/scale_behaviour.h"

#include <gtest/gtest.h>

#include "wirox/wire_protocol.h"

namespace {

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

struct Expected {
  int registerNumber;
  int attempt;
  Verdict verdict;
};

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
  };
  for (const auto& c : cases) {
    ScaleBehaviour scale(c.faults);
    ASSERT_EQ(std::string(c.arrivals).size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; c.arrivals[i]; ++i) {
      Arrival got = scale.OnRegister(std::string(kWireRegisterSize, c.arrivals[i]));
      const Expected& want = c.expected[i];
      EXPECT_TRUE(got.registerNumber == want.registerNumber && got.attempt == want.attempt &&
                  got.verdict == want.verdict)
          << c.name << ", arrival " << i + 1 << " '" << c.arrivals[i] << "': got K=" << got.registerNumber
          << " attempt " << got.attempt << " " << Name(got.verdict) << ", want K=" << want.registerNumber
          << " attempt " << want.attempt << " " << Name(want.verdict);
    }
    EXPECT_EQ(scale.Counted(), c.counted) << c.name;
  }
}

TEST(ScaleBehaviour, WrongLengthIsMalformedAndNotCounted) {
  ScaleBehaviour scale({{FaultKind::Nak, 1}});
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
