// The release as a user unpacks it: brontelix.exe from the unpacked folder (BX_DIST_DIR, made by
// unpack_dist.sh) sends a batch to a simulated scale at 127.0.14.21 with only what the zip holds.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "scalesim/sim_server.h"
#include "tests/support/scales_ini.h"
#include "tests/support/test_support_win32.h"
#include "tests/support/utf16_bytes.h"

namespace {

// The one Brontelix-VERSION folder in the unpacked folder, as a Windows path with a final "\".
std::wstring ReleaseFolder() {
  const char* unix = std::getenv("BX_DIST_DIR");
  if (!unix) return L"";
  std::wstring dir = L"Z:" + Widen(unix);
  for (wchar_t& c : dir)
    if (c == L'/') c = L'\\';
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW((dir + L"\\Brontelix-*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return L"";
  FindClose(find);
  return dir + L"\\" + found.cFileName + L"\\";
}

TEST(Release, BrontelixSendsFromTheUnpackedFolder) {
  const std::wstring release = ReleaseFolder();
  ASSERT_FALSE(release.empty()) << "no unpacked release in BX_DIST_DIR";
  SimServer sim;
  std::string error;
  ASSERT_TRUE(sim.Start({"127.0.14.21:3000"}, &error)) << error;

  TempDir data;
  ASSERT_TRUE(WriteFileBytes(data.File(L"brontelixScales.ini"),
                             ScalesIni({"127.0.14.21"})));
  const std::wstring items = L"1001,1,12.50,Queso,0,0,01/02/2025,0,0,0,x\r\n";
  ASSERT_TRUE(WriteFileBytes(data.File(L"brontelixItems.txt"), Utf16Bytes(items, false, true)));

  const ProcessResult r = RunProcess(L"\"" + release + L"brontelix.exe\" send --dir \"" +
                                         Unslashed(data.Path()) + L"\"",
                                     data.Path());
  EXPECT_EQ(r.exitCode, 0u) << r.err;
  // The result text, then a line per scale, which the tool has from the DLL's outcome exports.
  EXPECT_EQ(r.out.substr(0, 4), "OK\r\n") << r.out;
  EXPECT_NE(r.out.find("127.0.14.21"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("sent"), std::string::npos) << r.out;
  EXPECT_EQ(sim.Accepted(0).size(), 1u);
}

}  // namespace
