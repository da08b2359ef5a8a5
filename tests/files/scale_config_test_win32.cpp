// The scale configuration read from ".\brontelixScales.ini" with the profile calls.
#include "files/scale_config_win32.h"

#include <gtest/gtest.h>
#include <string>
#include "tests/files/file_bytes_win32.h"
#include "tests/files/scale_fields.h"
#include "tests/support/test_support_win32.h"

namespace {

// Each test puts an ini file into a fresh current directory, has ReadScaleConfig load it and
// compares the resulting records, which covers the path from the file's bytes to the array. Read
// does the writing and loading in one step and stores the result in the fixture's config. TearDown
// releases that config once, so a test that loads several files must release the previous result
// before each new one.
const wchar_t kScalesFile[] = L"brontelixScales.ini";

struct ScaleConfigFileTest : ::testing::Test {
  TempFolder folder;
  // Starts zeroed so that TearDown can release it even when SetUp failed and nothing was loaded.
  ScaleConfig config{};
  void SetUp() override { ASSERT_TRUE(folder.ready()); }
  void TearDown() override { ReleaseScaleConfig(&config); }
  void Read(const std::string& ini) {
    // A failed assertion leaves only this helper, not the calling test, which then goes on with
    // the config it had before.
    ASSERT_TRUE(WriteFileText(kScalesFile, ini));
    config = ReadScaleConfig();
  }
};

TEST_F(ScaleConfigFileTest, NoFileGivesTheDefaultsAndNoScales) {
  config = ReadScaleConfig();
  EXPECT_EQ(config.scaleCount, 0);
  EXPECT_EQ(config.scales, nullptr);
  EXPECT_EQ(config.showWindow, 0);
  EXPECT_EQ(config.closeTime, 0);
}

TEST_F(ScaleConfigFileTest, CountsThatGiveNoScales) {
  // Each file also sets showWindow to 1. Seeing that value shows the file was found and read, so
  // the missing scales come from the count and not from a missing file.
  const struct {
    const char* what;
    const char* ini;
  } cases[] = {
      {"zero", "[config]\r\nscales=0\r\nshowWindow=1\r\n[scale01]\r\nIpAddress=10.0.0.1\r\n"},
      {"negative", "[config]\r\nscales=-3\r\nshowWindow=1\r\n[scale01]\r\nIpAddress=10.0.0.1\r\n"},
      {"no number", "[config]\r\nscales=many\r\nshowWindow=1\r\n"},
  };
  for (const auto& c : cases) {
    // Read overwrites the array pointer, so whatever the previous row produced has to be released
    // first.
    ReleaseScaleConfig(&config);
    Read(c.ini);
    EXPECT_EQ(config.scaleCount, 0) << c.what;
    EXPECT_EQ(config.scales, nullptr) << c.what;
    EXPECT_EQ(config.showWindow, 1) << c.what;
  }
}

TEST_F(ScaleConfigFileTest, ThreeScalesWithTheSecondMissing) {
  Read("[config]\r\nscales=3\r\nshowWindow=1\r\ncloseTime=-1\r\n"
       "[scale01]\r\nMasterAddress=12\r\nIpAddress=127.0.0.11\r\nTxPort=5001\r\nRxPort=5000\r\n"
       "Model=SM-100\r\nDisplay=LED\r\nSections=1,2,3\r\nGroup=4\r\nLogsPath=C:\\logs\\a\r\n"
       "[scale03]\r\nIpAddress=127.0.0.13\r\nGroup=-2\r\n");
  ASSERT_EQ(config.scaleCount, 3);
  ASSERT_NE(config.scales, nullptr);
  EXPECT_EQ(config.showWindow, 1);
  EXPECT_EQ(config.closeTime, -1);
  {
    SCOPED_TRACE("scale01");
    ExpectScale(config.scales[0], {12, "127.0.0.11", 5001, 5000, "SM-100", "LED", "1,2,3", 4, "C:\\logs\\a"});
  }
  {
    SCOPED_TRACE("scale02, missing");
    ExpectScale(config.scales[1], ScaleFields{});
  }
  {
    SCOPED_TRACE("scale03, the keys it lacks at their defaults");
    // Begins with the defaults and changes only the two keys that scale03 has, so the ports are
    // still expected to be 3001 and 3000.
    ScaleFields c;
    c.ip = "127.0.0.13";
    c.group = -2;
    ExpectScale(config.scales[2], c);
  }
}

TEST_F(ScaleConfigFileTest, SectionsPastTheCountAndOtherNamesAreNotRead) {
  Read("[config]\r\nscales=4\r\n"
       "[scale1]\r\nIpAddress=10.0.0.1\r\n"
       "[scale04]\r\nIpAddress=10.0.0.4\r\n"
       "[scale05]\r\nIpAddress=10.0.0.5\r\n");
  ASSERT_EQ(config.scaleCount, 4);
  EXPECT_STREQ(config.scales[0].IpAddress, L"");  // "scale1" is not "scale01"
  // Section number n is stored at index n - 1, so index 3 holds scale04, the last one within the
  // count. scale05 has no record.
  EXPECT_STREQ(config.scales[3].IpAddress, L"10.0.0.4");
}

TEST_F(ScaleConfigFileTest, NumbersFromTenOnHaveAllTheirDigits) {
  // The number is padded to two digits and no further: 9 becomes "scale09", 10 stays "scale10".
  // Padding to three would pick up the "wrong" address from "scale010".
  Read("[config]\r\nscales=100\r\n"
       "[scale09]\r\nIpAddress=10.0.0.9\r\n"
       "[scale10]\r\nIpAddress=10.0.0.10\r\n"
       "[scale010]\r\nIpAddress=wrong\r\n"
       "[scale100]\r\nIpAddress=10.0.0.100\r\n");
  ASSERT_EQ(config.scaleCount, 100);
  EXPECT_STREQ(config.scales[8].IpAddress, L"10.0.0.9");
  EXPECT_STREQ(config.scales[9].IpAddress, L"10.0.0.10");
  EXPECT_STREQ(config.scales[99].IpAddress, L"10.0.0.100");
  // Index 50 is scale51, which the file lacks, so a gap inside a long array also gets an empty
  // text.
  EXPECT_STREQ(config.scales[50].IpAddress, L"");
}

TEST_F(ScaleConfigFileTest, ALongTextIsCutTo254Characters) {
  Read("[config]\r\nscales=1\r\n[scale01]\r\nIpAddress=" + std::string(300, '7') +
       "\r\nModel=" + std::string(254, 'm') + "\r\n");
  ASSERT_EQ(config.scaleCount, 1);
  EXPECT_EQ(std::wstring(config.scales[0].IpAddress), std::wstring(254, L'7'));
  EXPECT_EQ(std::wstring(config.scales[0].Model), std::wstring(254, L'm'));
}

TEST_F(ScaleConfigFileTest, AUnicodeFileKeepsItsTexts) {
  // The bytes FF FE are the UTF-16 little-endian byte order mark, which tells the profile calls
  // that the file is Unicode.
  std::vector<unsigned char> bytes = {0xFF, 0xFE};
  for (wchar_t c : std::wstring(L"[config]\r\nscales=1\r\n[scale01]\r\nModel=\x79E4\x4E00\r\n")) {
    // Low byte first, as the mark announces: 0x79E4 is written as E4 79.
    bytes.push_back(static_cast<unsigned char>(c & 0xFF));
    bytes.push_back(static_cast<unsigned char>(c >> 8));
  }
  ASSERT_TRUE(WriteFileBytes(kScalesFile, bytes));
  config = ReadScaleConfig();
  ASSERT_EQ(config.scaleCount, 1);
  EXPECT_STREQ(config.scales[0].Model, L"\x79E4\x4E00");
}

TEST_F(ScaleConfigFileTest, ACountBeyondMemoryGivesNoScales) {
  // 2.1 GB of records, more than a 32-bit process has; then sizes past what new[] accepts.
  for (const char* count : {"59000000", "100000000", "2147483647"}) {
    ReleaseScaleConfig(&config);
    Read(std::string("[config]\r\nscales=") + count + "\r\nshowWindow=1\r\n");
    // The count has to drop to 0 along with the null array, or a loop up to scaleCount would index
    // a null pointer.
    EXPECT_EQ(config.scaleCount, 0) << "scales=" << count;
    EXPECT_EQ(config.scales, nullptr) << "scales=" << count;
  }
}

}  // namespace
