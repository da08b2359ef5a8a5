// Where the real Brontelix.dll finds wirox.dll: beside itself first, then beside the host's exe,
// never in the current folder. A host program (batch_host.exe) runs in folders of its own with a
// "data" folder as its current folder. A working wirox.dll shows as the address of a scale that
// does not listen (the connect failed); a broken one (a copy of another DLL, which lacks the entry
// points) or none as "No wirox.dll". Addresses 127.0.31.0/24.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include "tests/support/test_support_win32.h"

namespace {

const char kDown[] = "127.0.31.1";

struct Layout {
  TempDir root;
  std::wstring app = root.File(L"app\\");
  std::wstring lib = root.File(L"app\\lib\\");
  std::wstring data = root.File(L"data\\");
  Layout() {
    CreateDirectoryW(app.c_str(), nullptr);
    CreateDirectoryW(lib.c_str(), nullptr);
    CreateDirectoryW(data.c_str(), nullptr);
  }
  // A wirox.dll that loads but is not the link library.
  bool PlantBroken(const std::wstring& dir) { return CopyFromBin(L"Brontelix.dll", dir, L"wirox.dll"); }
  std::string Run(const std::wstring& brontelix) {
    ProcessResult r = RunProcess(L"\"" + app + L"batch_host.exe\" \"" + brontelix + L"\" " + Widen(kDown), data);
    EXPECT_EQ(r.exitCode, 0u) << r.err;
    std::string out = r.out;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
  }
};

TEST(WiroxSearch, AWiroxDllInTheCurrentFolderIsNeverLoaded) {
  Layout l;
  ASSERT_TRUE(CopyFromBin(L"batch_host.exe", l.app));
  ASSERT_TRUE(CopyFromBin(L"Brontelix.dll", l.app));
  ASSERT_TRUE(CopyFromBin(L"wirox.dll", l.data));  // planted, and it would work
  EXPECT_EQ(l.Run(l.app + L"Brontelix.dll"), "No wirox.dll");
  // Beside the exe and the library it is found.
  ASSERT_TRUE(CopyFromBin(L"wirox.dll", l.app));
  EXPECT_EQ(l.Run(l.app + L"Brontelix.dll"), kDown);
}

TEST(WiroxSearch, BesideTheLibraryComesFirstThenBesideTheExe) {
  Layout l;
  ASSERT_TRUE(CopyFromBin(L"batch_host.exe", l.app));
  ASSERT_TRUE(CopyFromBin(L"Brontelix.dll", l.lib));
  // Both in lib\, a broken one in the current folder and beside the exe: lib\'s is used.
  ASSERT_TRUE(CopyFromBin(L"wirox.dll", l.lib));
  ASSERT_TRUE(l.PlantBroken(l.data));
  ASSERT_TRUE(l.PlantBroken(l.app));
  EXPECT_EQ(l.Run(l.lib + L"Brontelix.dll"), kDown);
  // None beside the library: the exe's folder is next, here with a broken one.
  ASSERT_TRUE(DeleteFileW((l.lib + L"wirox.dll").c_str()));
  EXPECT_EQ(l.Run(l.lib + L"Brontelix.dll"), "No wirox.dll");
  // A working one beside the exe.
  ASSERT_TRUE(CopyFromBin(L"wirox.dll", l.app));
  EXPECT_EQ(l.Run(l.lib + L"Brontelix.dll"), kDown);
}

}  // namespace
