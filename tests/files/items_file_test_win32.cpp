// The items file opened from the current directory, with its sharing mode.
#include "files/items_file_win32.h"

#include <gtest/gtest.h>
#include "tests/files/memory_items_source.h"
#include "tests/files/file_bytes_win32.h"
#include "tests/support/test_support_win32.h"

namespace {

// Runs ItemsFileRead on real files, which each test writes under the fixed relative name so that
// the reader finds them in the current directory. The fixture holds the two output pointers and
// releases the arrays after the test. Apart from plain reading, the cases tell a file that could
// not be opened from one without items, and check which other open handles the reader tolerates.
const wchar_t kItemsFile[] = L"brontelixItems.txt";

const std::vector<unsigned char> TwoItems() {
  return ItemsFileBytes(L"11,1,2.5,Milk,0,0,2025-01-01,0,0,0,t\r\n22,2,3.5,Tea,0,0,d,0,0,0,u\r\n");
}

struct ItemsFileTest : ::testing::Test {
  TempFolder folder;
  // A non-null start value makes it visible that a failed read really sets the pointer to null.
  _Item* items = reinterpret_cast<_Item*>(1);
  WideChar* texts = reinterpret_cast<WideChar*>(1);
  void SetUp() override { ASSERT_TRUE(folder.ready()); }
  void TearDown() override {
    // A test that stopped before its read still holds the start value, which must not be released.
    if (items != reinterpret_cast<_Item*>(1)) ItemsRelease(items, texts);
  }
};

TEST_F(ItemsFileTest, ReadsTheFileOfTheCurrentDirectory) {
  ASSERT_TRUE(WriteFileBytes(kItemsFile, TwoItems()));
  ASSERT_EQ(ItemsFileRead(&items, &texts), 2);
  EXPECT_EQ(items[0].code, 11);
  EXPECT_STREQ(items[0].name, L"Milk");
  EXPECT_EQ(items[1].code, 22);
  EXPECT_STREQ(items[1].text, L"u");
}

TEST_F(ItemsFileTest, AMissingFileGivesNoArrays) {
  EXPECT_EQ(ItemsFileRead(&items, &texts), 0);
  EXPECT_EQ(items, nullptr);
  EXPECT_EQ(texts, nullptr);
}

TEST_F(ItemsFileTest, OnlyTheMarkGivesEmptyArrays) {
  // The file opens but holds no items, so the arrays exist, unlike for a missing file.
  ASSERT_TRUE(WriteFileBytes(kItemsFile, {0xFF, 0xFE}));
  EXPECT_EQ(ItemsFileRead(&items, &texts), 0);
  EXPECT_NE(items, nullptr);
  EXPECT_NE(texts, nullptr);
}

TEST_F(ItemsFileTest, AFileOpenForWritingIsNotRead) {
  ASSERT_TRUE(WriteFileBytes(kItemsFile, TwoItems()));
  // This handle shares both reading and writing, so the refusal must come from the reader's own
  // share mode.
  HeldFile writer(kItemsFile, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_TRUE(writer.open());
  EXPECT_EQ(ItemsFileRead(&items, &texts), 0);
  EXPECT_EQ(items, nullptr);
  EXPECT_EQ(texts, nullptr);
}

TEST_F(ItemsFileTest, OtherReadersAreWelcome) {
  ASSERT_TRUE(WriteFileBytes(kItemsFile, TwoItems()));
  // Sharing for reading only means the reader gets in only if it asks for no write access.
  HeldFile reader(kItemsFile, GENERIC_READ, FILE_SHARE_READ);
  ASSERT_TRUE(reader.open());
  EXPECT_EQ(ItemsFileRead(&items, &texts), 2);
}

TEST_F(ItemsFileTest, ALargeFileIsReadWhole) {
  // Many reads of the file's buffer, each item on the same line pattern.
  std::wstring text;
  // The lines are at least 58 bytes each in UTF-16, about 290,000 bytes in all.
  for (int k = 1; k <= 5000; ++k)
    text += std::to_wstring(k) + L",1,0.25,Name" + std::to_wstring(k) + L",0,0,d,0,0,0,\r\n";
  ASSERT_TRUE(WriteFileBytes(kItemsFile, ItemsFileBytes(text)));
  ASSERT_EQ(ItemsFileRead(&items, &texts), 5000);
  for (int k = 0; k < 5000; ++k) {
    ASSERT_EQ(items[k].code, k + 1) << "item " << k;
    ASSERT_EQ(std::wstring(items[k].name), L"Name" + std::to_wstring(k + 1)) << "item " << k;
  }
}

}  // namespace
