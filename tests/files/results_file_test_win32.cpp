// The results file: the result text's bytes and CR LF, replacing what was there.
#include "files/results_file_win32.h"

#include <gtest/gtest.h>
#include <cstring>
#include "core/result_text.h"
#include "tests/files/file_bytes_win32.h"
#include "tests/support/test_support_win32.h"

namespace {

// The result text buffer as the exports keep it.
char resultText[kResultTextSize];

// A relative name, so the tests find the file in the current directory, which the fixture's folder
// provides.
const wchar_t kResultsFile[] = L"brontelixResults.txt";

struct ResultsFileTest : ::testing::Test {
  TempFolder folder;
  void SetUp() override {
    // A failed assertion here skips the test body, so no test writes or deletes a results file in
    // the directory the program was started from.
    ASSERT_TRUE(folder.ready());
    ResultTextClear(resultText);
  }
  void TearDown() override { ResultTextClear(resultText); }
  // The text and its terminating zero must fit in kResultTextSize, because strcpy does not check
  // the length.
  void SetResult(const char* text) {
    ResultTextClear(resultText);
    std::strcpy(resultText, text);
  }
};

typedef std::vector<unsigned char> Bytes;

TEST_F(ResultsFileTest, TheTextAndCrLf) {
  const struct {
    const char* text;
    Bytes expected;
  } cases[] = {
      {"OK", {0x4F, 0x4B, 0x0D, 0x0A}},
      {"", {0x0D, 0x0A}},
      {"10.0.0.2;10.0.0.3",
       {'1', '0', '.', '0', '.', '0', '.', '2', ';', '1', '0', '.', '0', '.', '0', '.', '3', 0x0D,
        0x0A}},
      {"No wirox.dll", {'N', 'o', ' ', 'w', 'i', 'r', 'o', 'x', '.', 'd', 'l', 'l', 0x0D, 0x0A}},
  };
  for (const auto& c : cases) {
    SetResult(c.text);
    ResultsFileWrite(resultText);
    EXPECT_EQ(ReadFileBytes(kResultsFile), c.expected) << "result text \"" << c.text << "\"";
  }
}

TEST_F(ResultsFileTest, EveryByteGoesOutUnchanged) {
  Bytes expected;
  // Starts at 1 because a zero would end the text. Byte b goes to index b - 1, so 1 to 255 fill
  // indexes 0 to 254, and the zero at index 255 must already be there from the clearing in SetUp.
  // The run includes 0x0A, which a text-mode write would expand to CR LF.
  for (int b = 1; b < 256; ++b) {
    resultText[b - 1] = static_cast<char>(b);
    expected.push_back(static_cast<unsigned char>(b));
  }
  expected.push_back(0x0D);
  expected.push_back(0x0A);
  ResultsFileWrite(resultText);
  EXPECT_EQ(ReadFileBytes(kResultsFile), expected);
}

TEST_F(ResultsFileTest, AFullTextIsWrittenWhole) {
  std::memset(resultText, 'a', kResultTextSize - 1);
  resultText[kResultTextSize - 1] = '\0';
  ResultsFileWrite(resultText);
  Bytes expected(kResultTextSize - 1, 'a');
  expected.push_back(0x0D);
  expected.push_back(0x0A);
  EXPECT_EQ(ReadFileBytes(kResultsFile), expected);
}

TEST_F(ResultsFileTest, AnOlderLongerFileIsReplaced) {
  // 5008 bytes, so if the old file were not truncated, its tail would remain after the four new
  // ones.
  ASSERT_TRUE(WriteFileText(kResultsFile, std::string(5000, 'x') + "\r\nmore\r\n"));
  SetResult("OK");
  ResultsFileWrite(resultText);
  EXPECT_EQ(ReadFileBytes(kResultsFile), (Bytes{0x4F, 0x4B, 0x0D, 0x0A}));
}

TEST_F(ResultsFileTest, OthersMayHoldTheFileOpenMeanwhile) {
  // This handle has write access, so another open succeeds only if its own share mode permits
  // writing as well as reading.
  HeldFile other(kResultsFile, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_TRUE(other.open());
  SetResult("OK");
  ResultsFileWrite(resultText);
  EXPECT_EQ(ReadFileBytes(kResultsFile), (Bytes{0x4F, 0x4B, 0x0D, 0x0A}));
}

TEST_F(ResultsFileTest, AFileThatCannotBeWrittenIsLeftAsItIs) {
  SetResult("OK");
  {
    ASSERT_TRUE(WriteFileText(kResultsFile, "old\r\n"));
    // The inner block closes this handle before the file is read back; while it is open,
    // ReadFileBytes could not open the file either.
    HeldFile locked(kResultsFile, GENERIC_READ, 0);  // shares nothing
    ASSERT_TRUE(locked.open());
    ResultsFileWrite(resultText);
  }
  EXPECT_EQ(ReadFileBytes(kResultsFile), (Bytes{'o', 'l', 'd', 0x0D, 0x0A}));
  EXPECT_STREQ(resultText, "OK");

  // A folder in the file's place.
  ASSERT_TRUE(DeleteFileW(kResultsFile));
  ASSERT_TRUE(CreateDirectoryW(kResultsFile, nullptr));
  ResultsFileWrite(resultText);
  EXPECT_TRUE(GetFileAttributesW(kResultsFile) & FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_STREQ(resultText, "OK");
}

}  // namespace
