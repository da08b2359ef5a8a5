// Building the scale array from a profile: section names, defaults, the count, the order of reads.
#include "files/scale_config.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include "tests/files/scale_fields.h"
#include "tests/files/wide_show.h"

namespace {

// An in-memory profile takes the place of a configuration file, so building and releasing the
// scale array can be tested by itself. A test fills a TableProfile and passes its source() to
// BuildScaleConfig, which calls back through the two static readers. Both readers go through Find,
// which logs each look-up, so a test can check which keys were asked for and in what order. Built
// releases the array when its scope ends; the release test calls ReleaseScaleConfig itself.
typedef std::basic_string<WideChar> WideString;

// A profile as a table of section and key to value. It reads integers the simple way (digits
// with an optional minus) and records every look-up.
class TableProfile {
 public:
  // Setting the same section and key again replaces the value. Names must match exactly, including
  // upper and lower case.
  void Set(const WideString& section, const WideString& key, const WideString& value) {
    values_[{section, key}] = value;
  }
  // The source carries a bare pointer to this object, so the profile must stay alive and in place
  // while it is being read.
  ProfileSource source() { return ProfileSource{this, ReadInt, ReadText}; }
  const std::vector<std::string>& lookUps() const { return lookUps_; }

 private:
  const WideString* Find(const WideChar* section, const WideChar* key) {
    // Logged before the search, so that keys the profile lacks appear in the record too.
    lookUps_.push_back(Show(section) + "/" + Show(key));
    auto found = values_.find({section, key});
    return found == values_.end() ? nullptr : &found->second;
  }
  static int ReadInt(void* context, const WideChar* section, const WideChar* key, int fallback) {
    const WideString* value = static_cast<TableProfile*>(context)->Find(section, key);
    if (!value) return fallback;
    // std::stoi throws when the text has no number or one outside int, so integer keys in these
    // tables need values that fit.
    return std::stoi(Show(*value));
  }
  static void ReadText(void* context, const WideChar* section, const WideChar* key,
                       WideChar* buffer, int size) {
    const WideString* value = static_cast<TableProfile*>(context)->Find(section, key);
    // One place is kept for the terminating zero: with a size of 255, at most 254 characters are
    // copied. A missing key becomes an empty text, so the buffer is always filled in.
    const WideString text = value ? value->substr(0, size - 1) : WideString();
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
  }

  std::map<std::pair<WideString, WideString>, WideString> values_;
  std::vector<std::string> lookUps_;
};

// Released at the end of the test.
struct Built {
  // Owned by this object, so the array is released even when a failed ASSERT leaves the test
  // early.
  ScaleConfig config;
  explicit Built(TableProfile& profile) : config(BuildScaleConfig(profile.source())) {}
  ~Built() { ReleaseScaleConfig(&config); }
};

TEST(ScaleSectionName, AtLeastTwoDigits) {
  const struct {
    int number;
    const char* expected;
  } cases[] = {
      {1, "scale01"},   {9, "scale09"},     {10, "scale10"},     {99, "scale99"},
      {100, "scale100"}, {999, "scale999"}, {1000, "scale1000"}, {2147483647, "scale2147483647"},
  };
  for (const auto& c : cases) {
    // The longest name, "scale2147483647", takes 15 units and its zero one more, which fits in 17.
    WideChar name[17];
    ScaleSectionName(c.number, name);
    EXPECT_EQ(Show(name), c.expected) << "number " << c.number;
  }
}

TEST(BuildScaleConfig, NothingConfiguredReadsOnlyTheConfigSection) {
  TableProfile profile;
  // A filled section without a count: it must not be read, as the list of look-ups below confirms.
  profile.Set(BX_W("scale01"), BX_W("IpAddress"), BX_W("10.0.0.1"));
  Built built(profile);
  EXPECT_EQ(built.config.scaleCount, 0);
  EXPECT_EQ(built.config.scales, nullptr);
  EXPECT_EQ(built.config.showWindow, 0);
  EXPECT_EQ(built.config.closeTime, 0);
  EXPECT_EQ(profile.lookUps(),
            (std::vector<std::string>{"config/scales", "config/showWindow", "config/closeTime"}));
}

TEST(BuildScaleConfig, ANegativeCountIsNone) {
  // The second value is the smallest int, which has no positive counterpart, so code that negated
  // the count would overflow.
  for (const WideChar* count : {BX_W("-1"), BX_W("-2147483648")}) {
    TableProfile profile;
    profile.Set(BX_W("config"), BX_W("scales"), count);
    profile.Set(BX_W("config"), BX_W("showWindow"), BX_W("1"));
    Built built(profile);
    EXPECT_EQ(built.config.scaleCount, 0) << Show(count);
    EXPECT_EQ(built.config.scales, nullptr) << Show(count);
    EXPECT_EQ(built.config.showWindow, 1) << Show(count);
    // Three look-ups are the config keys alone, so no scale section was tried.
    EXPECT_EQ(profile.lookUps().size(), 3u) << Show(count);
  }
}

TEST(BuildScaleConfig, EveryKeyOfEverySectionInFieldOrder) {
  TableProfile profile;
  // The count is 2 but only scale01 is filled in, so the second record has to come from the
  // defaults, with ports 3001 and 3000.
  profile.Set(BX_W("config"), BX_W("scales"), BX_W("2"));
  profile.Set(BX_W("config"), BX_W("showWindow"), BX_W("1"));
  profile.Set(BX_W("config"), BX_W("closeTime"), BX_W("-1"));
  profile.Set(BX_W("scale01"), BX_W("MasterAddress"), BX_W("7"));
  profile.Set(BX_W("scale01"), BX_W("IpAddress"), BX_W("127.0.0.5"));
  profile.Set(BX_W("scale01"), BX_W("TxPort"), BX_W("4001"));
  profile.Set(BX_W("scale01"), BX_W("RxPort"), BX_W("4000"));
  profile.Set(BX_W("scale01"), BX_W("Model"), BX_W("M1"));
  profile.Set(BX_W("scale01"), BX_W("Display"), BX_W("D1"));
  profile.Set(BX_W("scale01"), BX_W("Sections"), BX_W("S1"));
  profile.Set(BX_W("scale01"), BX_W("Group"), BX_W("3"));
  profile.Set(BX_W("scale01"), BX_W("LogsPath"), BX_W("C:\\logs"));
  Built built(profile);

  ASSERT_EQ(built.config.scaleCount, 2);
  ASSERT_NE(built.config.scales, nullptr);
  EXPECT_EQ(built.config.showWindow, 1);
  EXPECT_EQ(built.config.closeTime, -1);
  {
    SCOPED_TRACE("scale01");
    ExpectScale(built.config.scales[0], {7, "127.0.0.5", 4001, 4000, "M1", "D1", "S1", 3, "C:\\logs"});
  }
  // A missing section gives the defaults, with texts that are empty, not null.
  const _Scale& b = built.config.scales[1];
  {
    SCOPED_TRACE("scale02, missing");
    ExpectScale(b, ScaleFields{});
  }
  // Every text has a buffer of its own.
  EXPECT_NE(b.IpAddress, b.Model);
  EXPECT_NE(b.Display, b.Sections);

  // Three config keys and then nine for each of two sections, 21 look-ups in all; the keys of the
  // missing scale02 are asked for too.
  std::vector<std::string> expected = {"config/scales", "config/showWindow", "config/closeTime"};
  for (const char* section : {"scale01", "scale02"})
    for (const char* key : {"MasterAddress", "IpAddress", "TxPort", "RxPort", "Model", "Display",
                            "Sections", "Group", "LogsPath"})
      expected.push_back(std::string(section) + "/" + key);
  EXPECT_EQ(profile.lookUps(), expected);
}

TEST(BuildScaleConfig, TextsKeepAtMost254Characters) {
  TableProfile profile;
  profile.Set(BX_W("config"), BX_W("scales"), BX_W("1"));
  // One text over the limit and one exactly at it. ReadText cuts at size - 1, so 300 characters
  // shrinking to 254 means it was given a size of 255.
  profile.Set(BX_W("scale01"), BX_W("IpAddress"), WideString(300, '1'));
  profile.Set(BX_W("scale01"), BX_W("LogsPath"), WideString(254, 'p'));
  Built built(profile);
  ASSERT_EQ(built.config.scaleCount, 1);
  EXPECT_EQ(Show(built.config.scales[0].IpAddress), std::string(254, '1'));
  EXPECT_EQ(Show(built.config.scales[0].LogsPath), std::string(254, 'p'));
}

TEST(BuildScaleConfig, ReleaseLeavesAnEmptyConfig) {
  TableProfile profile;
  profile.Set(BX_W("config"), BX_W("scales"), BX_W("3"));
  // Held without Built, because the release itself is under test and the emptied fields are
  // examined after it.
  ScaleConfig config = BuildScaleConfig(profile.source());
  ASSERT_EQ(config.scaleCount, 3);
  ReleaseScaleConfig(&config);
  EXPECT_EQ(config.scaleCount, 0);
  EXPECT_EQ(config.scales, nullptr);
  ReleaseScaleConfig(&config);  // twice is harmless
}

}  // namespace
