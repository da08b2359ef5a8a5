// The message table read back from the real DLL's resources, and LoadMessage.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>

#include "core/messages_win32.h"

namespace {

struct Row {
  int id;
  const char* english;
  const char* chinese;
  const char* spanish;
};

const Row kTable[] = {
#include "message_table.inc"
};

std::wstring FromUtf8(const char* s) {
  int n = MultiByteToWideChar(CP_UTF8, 0, s, -1, nullptr, 0);
  std::wstring w(n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s, -1, &w[0], n);
  w.resize(n - 1);
  return w;
}

// Reads string `id` of `module` in one language straight from the string table block.
std::wstring ReadCell(HMODULE module, int id, LANGID language) {
  HRSRC block = FindResourceExW(module, reinterpret_cast<LPCWSTR>(RT_STRING),
                                MAKEINTRESOURCEW(id / 16 + 1), language);
  if (!block) return L"<missing block>";
  const WCHAR* p = static_cast<const WCHAR*>(LockResource(LoadResource(module, block)));
  for (int i = 0; i < id % 16; ++i) p += 1 + *p;
  return std::wstring(p + 1, *p);
}

struct Messages : ::testing::Test {
  HMODULE dll = nullptr;
  void SetUp() override {
    dll = LoadLibraryW(L"Brontelix.dll");
    ASSERT_NE(dll, nullptr);
  }
  void TearDown() override {
    if (dll) FreeLibrary(dll);
  }
};

TEST_F(Messages, EveryCellOfTheThreeLanguagesHoldsItsText) {
  ASSERT_EQ(sizeof kTable / sizeof kTable[0], 26u);
  for (const Row& row : kTable) {
    EXPECT_EQ(ReadCell(dll, row.id, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)), FromUtf8(row.english)) << row.id;
    EXPECT_EQ(ReadCell(dll, row.id, MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED)), FromUtf8(row.chinese)) << row.id;
    EXPECT_EQ(ReadCell(dll, row.id, MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH_MODERN)), FromUtf8(row.spanish)) << row.id;
  }
  EXPECT_EQ(ReadCell(dll, 126, MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH_MODERN)), L"No  wirox");
}

TEST_F(Messages, LoadMessageLeavesLocale2052AndReadsTheChineseTable) {
  SetThreadLocale(MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT));
  std::wstring title = LoadMessage(123);
  EXPECT_EQ(GetThreadLocale(), 2052u);
  EXPECT_EQ(title, FromUtf8(u8"通信 进度"));
  EXPECT_EQ(std::wstring(LoadMessage(113)), FromUtf8(u8"称号"));
  EXPECT_EQ(std::wstring(LoadMessage(104)), L"ERROR: unable to load DLL.");
}

TEST_F(Messages, SpanishTableWhenTheThreadAsksForIt) {
  // LoadStringW follows the thread locale here; Mensajes always asks for 2052, so read directly.
  SetThreadLocale(MAKELCID(MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH_MODERN), SORT_DEFAULT));
  wchar_t buffer[kMessageBufferSize] = {};
  LoadStringW(dll, 123, buffer, kMessageBufferSize);
  EXPECT_EQ(std::wstring(buffer), FromUtf8(u8"Brontelix comunicación"));
}

TEST(MessagesRenamed, ARenamedLibraryReadsTheHostsStrings) {
  wchar_t exe[MAX_PATH];
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring dir(exe);
  dir.resize(dir.find_last_of(L"\\/") + 1);
  std::wstring renamed = dir + L"BrontelixRenamed.dll";
  ASSERT_TRUE(CopyFileW((dir + L"Brontelix.dll").c_str(), renamed.c_str(), FALSE));
  HMODULE copy = LoadLibraryW(renamed.c_str());
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(GetModuleHandleW(L"Brontelix.dll"), nullptr);
  // This test program carries its own string 123 (messages_host.rc).
  EXPECT_EQ(std::wstring(LoadMessage(123)), L"host string 123");
  FreeLibrary(copy);
  DeleteFileW(renamed.c_str());
}

}  // namespace
