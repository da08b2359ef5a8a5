// Scale texts as the command line and the tests write them: what parses to what, and what is
// refused rather than silently simulating a scale without its fault.
#include "scalesim/scale_setup.h"

#include <gtest/gtest.h>

namespace {

// Writes a parsed setup back as one line, so that each test can compare a whole result with a
// literal. The order is fixed: address, ports, faults in the order they are held, then delay,
// connections and the random settings. A delay or connection count of 0 is left out, and odds and
// refusals appear only with the random mode on.
std::string Describe(const ScaleSetup& s) {
  std::string text = s.ip;
  for (int p : s.ports) text += " port=" + std::to_string(p);
  // Indexed by the value of FaultKind, so the names must stand in the enum's order, and a new kind
  // needs its name at the same place.
  const char* names[] = {"nak", "nak2", "reject", "unknown", "drop", "dropall", "stall", "stallonce", "slow"};
  for (const Fault& f : s.faults)
    text += std::string(" ") + names[static_cast<int>(f.kind)] + "=" + std::to_string(f.registerNumber);
  if (s.delayMs) text += " delay=" + std::to_string(s.delayMs);
  if (s.maxConnections) text += " conns=" + std::to_string(s.maxConnections);
  if (s.random.on)
    text += " random=" + std::to_string(s.random.seed) + " odds=" + std::to_string(s.random.odds) +
            " refusals=" + std::to_string(s.random.refusals);
  return text;
}

// Port 0 and delay=0 are valid, a '+' joins several ports, and a repeated fault option adds a
// fault instead of replacing the earlier one. With random alone, odds come out as 100 and refusals
// as 0.
TEST(ScaleSetup, ParsesAddressPortsAndOptions) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"127.0.0.11:3000", "127.0.0.11 port=3000"},
      {"127.0.0.12:3000:nak=2", "127.0.0.12 port=3000 nak=2"},
      {"10.1.2.3:0", "10.1.2.3 port=0"},
      {"127.0.1.1:3000+3001", "127.0.1.1 port=3000 port=3001"},
      {"127.0.1.1:65535:nak2=1,reject=3,unknown=4,drop=5,dropall=6,stall=7",
       "127.0.1.1 port=65535 nak2=1 reject=3 unknown=4 drop=5 dropall=6 stall=7"},
      {"127.0.1.1:1:nak=2,nak=5", "127.0.1.1 port=1 nak=2 nak=5"},
      {"127.0.1.1:3000:delay=250,conns=1", "127.0.1.1 port=3000 delay=250 conns=1"},
      {"127.0.1.1:3000:delay=0", "127.0.1.1 port=3000"},
      {"127.0.1.1:3000:stallonce=2,slow=3", "127.0.1.1 port=3000 stallonce=2 slow=3"},
      {"127.0.1.1:3000:random=0", "127.0.1.1 port=3000 random=0 odds=100 refusals=0"},
      {"127.0.1.1:3000:random=99,odds=7,refusals=30", "127.0.1.1 port=3000 random=99 odds=7 refusals=30"},
  };
  for (const auto& c : cases) {
    // Declared inside the loop, so no ports or faults from one text can show up in the next.
    ScaleSetup spec;
    std::string error;
    // Stops the test here, since a setup that did not parse is not worth comparing.
    ASSERT_TRUE(ParseScaleSetup(c.text, &spec, &error)) << c.text << ": " << error;
    EXPECT_EQ(Describe(spec), c.expected) << c.text;
  }
}

TEST(ScaleSetup, RefusesWhatIsNotAScale) {
  // Numbers must be read to their end, so 30x0 is not port 30. Options are separated by commas, so
  // a third colon is refused. conns=0 and odds=0 are refused although delay=0 is not.
  const char* cases[] = {
      "",
      "127.0.0.1",             // no port
      "127.0.0.1:",            // empty port
      "127.0.0.1:70000",       // port out of range
      "127.0.0.1:-1",
      "127.0.0.1:30x0",
      "127.0.0.1:3000+",       // empty second port
      "127.0.0:3000",          // three parts
      "127.0.0.256:3000",
      "127.0.0.1.5:3000",
      "localhost:3000",
      "127.0.0.1:3000:",       // empty option
      "127.0.0.1:3000:nak",    // option without value
      "127.0.0.1:3000:nak=0",  // registers count from 1
      "127.0.0.1:3000:nak=x",
      "127.0.0.1:3000:nack=2", // typo
      "127.0.0.1:3000:conns=0",
      "127.0.0.1:3000:delay=-5",
      "127.0.0.1:3000:nak=2:drop=3",
      "127.0.0.1:3000:random=",
      "127.0.0.1:3000:random=-1",
      "127.0.0.1:3000:random=1,odds=0",
      "127.0.0.1:3000:refusals=x",
  };
  for (const char* text : cases) {
    ScaleSetup spec;
    std::string error;
    EXPECT_FALSE(ParseScaleSetup(text, &spec, &error)) << "'" << text << "' parsed as " << Describe(spec);
    // A refusal has to come with a message, so that the caller has something to print.
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(ScaleSetup, HelpNamesEveryOption) {
  std::string help = ScaleOptionsHelp();
  // Searching with the value's letter keeps one option from hiding another: "stall=K" is not found
  // within "stallonce=K". The list is kept by hand, so a new option has to be added here to be
  // checked.
  for (const char* option : {"nak=K", "nak2=K", "reject=K", "unknown=K", "drop=K", "dropall=K",
                             "stall=K", "stallonce=K", "slow=K", "delay=MS", "conns=N", "random=SEED",
                             "odds=N", "refusals=N"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
}

}  // namespace
