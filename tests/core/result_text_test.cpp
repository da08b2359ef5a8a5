#include "core/result_text.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace {

struct ResultText : ::testing::Test {
  char text[kResultTextSize];
  void SetUp() override {
    std::memset(text, 'x', sizeof text);  // garbage that clearing must remove
    ResultTextClear(text);
  }
};

TEST_F(ResultText, NothingRecordedFinishesAsOk) {
  ResultTextFinish(text);
  EXPECT_STREQ(text, "OK");
}

TEST_F(ResultText, FailedAddressesAreJoinedWithoutAFinalSeparator) {
  ResultTextAppendFailure(text, "10.0.0.2");
  ResultTextAppendFailure(text, "10.0.0.3");
  ResultTextFinish(text);
  EXPECT_STREQ(text, "10.0.0.2;10.0.0.3");

  ResultTextClear(text);
  ResultTextAppendFailure(text, "10.0.0.9");
  ResultTextFinish(text);
  EXPECT_STREQ(text, "10.0.0.9");
}

TEST_F(ResultText, NoLinkReplacesWhatWasThereAndLaterFailuresFollowIt) {
  ResultTextAppendFailure(text, "10.0.0.2");
  ResultTextSetNoLink(text);
  EXPECT_STREQ(text, "No wirox.dll");
  ResultTextAppendFailure(text, "10.0.0.4");
  ResultTextFinish(text);
  EXPECT_STREQ(text, "No wirox.dll10.0.0.4");
}

TEST_F(ResultText, KeepsEveryWholeAddressThatFitsAndNeverACutOne) {
  // 15-character addresses: 16 bytes each with the separator, 51 of them fill 816 bytes.
  const char* address = "192.168.100.200";
  for (int i = 0; i < 60; ++i) ResultTextAppendFailure(text, address);
  EXPECT_EQ(std::strlen(text), 51u * 16);
  ResultTextAppendFailure(text, "1.2");  // 4 bytes: 816 + 4 = 820 leaves no room for the NUL
  EXPECT_EQ(std::strlen(text), 51u * 16);
  ResultTextAppendFailure(text, "1.");   // 3 bytes fit exactly into 819
  EXPECT_EQ(std::strlen(text), 819u);
  ResultTextFinish(text);
  std::string s(text);
  EXPECT_EQ(s.size(), 818u);
  EXPECT_EQ(s.substr(s.size() - 3), ";1.");
  for (std::size_t i = 0; i < 51u * 16; i += 16) EXPECT_EQ(s.substr(i, 15), address);
}

// A failed scale without an address that can stand in the text is named by its position, so
// that the finished text is never "OK" or empty while a scale failed.
TEST_F(ResultText, AFailedScaleWithoutAUsableAddressIsNamedByItsPosition) {
  const std::string tooLong(kResultTextSize - 1, '1');  // 819 characters and ";" never fit
  const std::string longest(kResultTextSize - 2, '2');  // 818 and ";" just fit an empty text
  struct Case {
    const char* address;
    int position;
    const char* expected;
  } cases[] = {
      {"", 3, "#3"},
      {tooLong.c_str(), 1, "#1"},
      {"10.0.0.7", 2, "10.0.0.7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    ResultTextClear(text);
    ResultTextAppendFailedScale(text, c.address, c.position);
    ResultTextFinish(text);
    EXPECT_STREQ(text, c.expected);
  }

  ResultTextClear(text);
  ResultTextAppendFailedScale(text, longest.c_str(), 1);
  ResultTextAppendFailedScale(text, "", 2);  // no room left: left out whole
  ResultTextFinish(text);
  EXPECT_EQ(std::string(text), longest);

  ResultTextClear(text);
  ResultTextAppendFailedScale(text, "", 1);
  ResultTextAppendFailedScale(text, "10.0.0.2", 2);
  ResultTextAppendFailedScale(text, "", 12);
  ResultTextFinish(text);
  EXPECT_STREQ(text, "#1;10.0.0.2;#12");
}

}  // namespace
