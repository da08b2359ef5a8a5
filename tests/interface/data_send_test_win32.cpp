// DataSend over its three files, with a batch that records what it was given instead of sending.
#include "include/brontelix.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "core/records.h"
#include "interface/data_send_win32.h"
#include "interface/export_state_win32.h"
#include "tests/files/memory_items_source.h"
#include "tests/files/file_bytes_win32.h"
#include "tests/support/test_support_win32.h"

namespace {

// What the batch saw of one call.
struct BatchCall {
  // Held as copies, so a test can look at them after the call without depending on the records the
  // batch was handed.
  std::vector<std::wstring> addresses;
  std::vector<int> codes;
  std::vector<std::wstring> names;
  int showWindow, closeTime;
};
// Globals, because the batch is passed as a plain function pointer and has no other way to reach
// the test.
std::vector<BatchCall> batchCalls;
const char* batchOutcome = "OK";

char* __stdcall RecordBatch(_Scale* scales, int scaleCount, _Item* items, int itemCount,
                            int showWindow, int closeTime) {
  BatchCall call{{}, {}, {}, showWindow, closeTime};
  for (int i = 0; i < scaleCount; ++i) call.addresses.push_back(scales[i].IpAddress);
  for (int i = 0; i < itemCount; ++i) {
    call.codes.push_back(items[i].code);
    // A missing name is recorded as a marker, since a std::wstring must not be built from a null
    // pointer.
    call.names.push_back(items[i].name ? items[i].name : L"(null)");
  }
  batchCalls.push_back(call);
  ResultTextClear(resultText);
  // Leaves its outcome in the shared result text, where the tests look for it after the call.
  std::strcpy(resultText, batchOutcome);
  return resultText;
}

// DataSend as the product runs it, with the recording batch in place of ItemsSend.
char* RunDataSend() { return SendDataFiles(&RecordBatch); }

typedef std::vector<unsigned char> Bytes;

// The negative closeTime shows that the sign survives the way from the file to the batch.
const char kTwoScales[] =
    "[config]\r\nscales=2\r\nshowWindow=1\r\ncloseTime=-1\r\n"
    "[scale01]\r\nIpAddress=127.0.0.21\r\n[scale02]\r\nIpAddress=127.0.0.22\r\n";

struct DataSendTest : ::testing::Test {
  TempFolder folder;
  void SetUp() override {
    ASSERT_TRUE(folder.ready());
    // The recorded calls and the outcome outlive a test, so each one starts by resetting them.
    batchCalls.clear();
    batchOutcome = "OK";
    // What an earlier batch of the process left.
    ResultTextClear(resultText);
    std::strcpy(resultText, "10.9.9.9");
  }
  void TearDown() override { ResultTextClear(resultText); }
  // A failed ASSERT in here returns from this helper only; the calling test carries on.
  static void WriteItems(const std::wstring& text) {
    ASSERT_TRUE(WriteFileBytes(L"brontelixItems.txt", ItemsFileBytes(text)));
  }
};

TEST_F(DataSendTest, SendsTheConfiguredScalesTheItemsOfTheFile) {
  ASSERT_TRUE(WriteFileText(L"brontelixScales.ini", kTwoScales));
  WriteItems(L"1,1,1.5,Tea\r\n2,1,2.5,Rice\r\n\r\n");
  // An outcome other than the default, so the text in the result and in the file can only be the
  // batch's.
  batchOutcome = "127.0.0.22";
  // Compares pointers, not characters: the shared buffer itself is returned.
  EXPECT_EQ(RunDataSend(), resultText);
  ASSERT_EQ(batchCalls.size(), 1u);
  const BatchCall& call = batchCalls[0];
  EXPECT_EQ(call.addresses, (std::vector<std::wstring>{L"127.0.0.21", L"127.0.0.22"}));
  // The blank last line is no item.
  EXPECT_EQ(call.codes, (std::vector<int>{1, 2}));
  // The name is the last column of these lines and arrives with the line's CR LF still attached.
  EXPECT_EQ(call.names, (std::vector<std::wstring>{L"Tea\r\n", L"Rice\r\n"}));
  EXPECT_EQ(call.showWindow, 1);
  EXPECT_EQ(call.closeTime, -1);
  EXPECT_STREQ(resultText, "127.0.0.22");
  const std::string expected = "127.0.0.22\r\n";
  EXPECT_EQ(ReadFileBytes(L"brontelixResults.txt"), Bytes(expected.begin(), expected.end()));
}

TEST_F(DataSendTest, NothingToSendClearsTheResultAndStillWritesTheFile) {
  const struct {
    const char* what;
    const char* scales;  // null: no configuration file
    const wchar_t* items;  // null: no items file
  } cases[] = {
      {"no configuration file", nullptr, L"1,2\r\n"},
      {"no scales", "[config]\r\nscales=0\r\n[scale01]\r\nIpAddress=127.0.0.21\r\n", L"1,2\r\n"},
      {"no items file", kTwoScales, nullptr},
      {"items file of only the mark", kTwoScales, L""},
      {"a line without any value", kTwoScales, L"1,2\r\n,,"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one folder, so the files of the previous case are removed first. On the
    // first pass there are none, and the failed deletion does not matter.
    DeleteFileW(L"brontelixScales.ini");
    DeleteFileW(L"brontelixItems.txt");
    if (c.scales) {
      ASSERT_TRUE(WriteFileText(L"brontelixScales.ini", c.scales));
    }
    if (c.items) WriteItems(c.items);
    // Put back for each case, because the one before has emptied it.
    std::strcpy(resultText, "10.9.9.9");
    EXPECT_EQ(RunDataSend(), resultText);
    EXPECT_TRUE(batchCalls.empty());
    EXPECT_STREQ(resultText, "");
    EXPECT_EQ(ReadFileBytes(L"brontelixResults.txt"), (Bytes{0x0D, 0x0A}));
  }
}

TEST_F(DataSendTest, AResultsFileThatCannotBeWrittenLeavesTheResult) {
  ASSERT_TRUE(WriteFileText(L"brontelixScales.ini", kTwoScales));
  WriteItems(L"1,1,1.5,Tea\r\n");
  // A folder in place of the results file makes writing it fail after the batch has run.
  ASSERT_TRUE(CreateDirectoryW(L"brontelixResults.txt", nullptr));
  // The batch's outcome is returned unchanged, with no sign of the failed write.
  EXPECT_STREQ(RunDataSend(), "OK");
  EXPECT_EQ(batchCalls.size(), 1u);
}

}  // namespace
