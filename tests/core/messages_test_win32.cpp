// The message table read back from the real DLL's resources, and LoadMessage.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>

#include "core/messages_win32.h"
#include "tests/support/test_support_win32.h"

namespace {

// Checks the string resources of Brontelix.dll in three languages and how LoadMessage picks among
// them. ReadCell decodes the raw resource blocks for a given language, so the rows of
// message_table.inc are compared without the thread locale playing a part. The later tests go
// through LoadMessage or LoadStringW, where the thread locale or the set of loaded modules decides
// the text.
struct Row {
  int id;
  const char* english;
  const char* chinese;
  const char* spanish;
};

const Row kTable[] = {
#include "message_table.inc"
};

// String resources lie in blocks of 16, each string being a length word followed by that many
// characters with no terminator. Id 123 is in block 123 / 16 + 1 = 8 at index 11, so eleven
// entries are stepped over; an unused entry has length zero and still takes one word.
std::wstring ReadCell(HMODULE module, int id, LANGID language) {
  HRSRC block = FindResourceExW(module, reinterpret_cast<LPCWSTR>(RT_STRING),
                                MAKEINTRESOURCEW(id / 16 + 1), language);
  if (!block) return L"<missing block>";
  const WCHAR* p = static_cast<const WCHAR*>(LockResource(LoadResource(module, block)));
  for (int i = 0; i < id % 16; ++i) p += 1 + *p;
  return std::wstring(p + 1, *p);
}

struct Messages : ::testing::Test {
  LoadedLibrary brontelix{L"Brontelix.dll"};
  // Must stay below brontelix: members are initialised in declaration order, and this one calls
  // into it.
  HMODULE dll = brontelix.module();
  void SetUp() override { ASSERT_NE(dll, nullptr); }
};

TEST_F(Messages, EveryCellOfTheThreeLanguagesHoldsItsText) {
  ASSERT_EQ(sizeof kTable / sizeof kTable[0], 26u);
  for (const Row& row : kTable) {
    EXPECT_EQ(ReadCell(dll, row.id, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)), Widen(row.english)) << row.id;
    EXPECT_EQ(ReadCell(dll, row.id, MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED)), Widen(row.chinese)) << row.id;
    EXPECT_EQ(ReadCell(dll, row.id, MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH_MODERN)), Widen(row.spanish)) << row.id;
  }
  EXPECT_EQ(ReadCell(dll, 126, MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH_MODERN)), L"No  wirox");
}

TEST_F(Messages, LoadMessageLeavesLocale2052AndReadsTheChineseTable) {
  // Starts from another locale, so that finding 2052 afterwards (sublanguage 2 << 10 plus language
  // 4) shows LoadMessage set it.
  SetThreadLocale(MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT));
  std::wstring title = LoadMessage(123);
  EXPECT_EQ(GetThreadLocale(), 2052u);
  EXPECT_EQ(title, Widen(u8"通信 进度"));
  EXPECT_EQ(std::wstring(LoadMessage(113)), Widen(u8"称号"));
  EXPECT_EQ(std::wstring(LoadMessage(104)), L"ERROR: unable to load DLL.");
}

TEST_F(Messages, SpanishTableWhenTheThreadAsksForIt) {
  // LoadStringW follows the thread locale here; Mensajes always asks for 2052, so read directly.
  SetThreadLocale(MAKELCID(MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH_MODERN), SORT_DEFAULT));
  wchar_t buffer[kMessageBufferSize] = {};
  LoadStringW(dll, 123, buffer, kMessageBufferSize);
  EXPECT_EQ(std::wstring(buffer), Widen(u8"Brontelix comunicación"));
}

TEST(MessagesRenamed, ARenamedLibraryReadsTheHostsStrings) {
  const std::wstring renamed = BinDir() + L"BrontelixRenamed.dll";
  ASSERT_TRUE(CopyFromBin(L"Brontelix.dll", BinDir(), L"BrontelixRenamed.dll"));
  {
    LoadedLibrary copy(renamed);
    ASSERT_TRUE(copy.loaded());
    ASSERT_EQ(GetModuleHandleW(L"Brontelix.dll"), nullptr);
    // This test program carries its own string 123 (messages_host.rc).
    EXPECT_EQ(std::wstring(LoadMessage(123)), L"host string 123");
  }
  DeleteFileW(renamed.c_str());
}

}  // namespace
