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

}  // namespace
