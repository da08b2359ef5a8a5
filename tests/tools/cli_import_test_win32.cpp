// brontelix import as a clerk runs it: a spreadsheet export goes through import, check and send
// to a simulated scale; an import that is refused, or cannot replace the file, leaves the old
// brontelixItems.txt byte for byte as it was and no temporary file behind. Address 127.0.24.1,
// and another one for the run under a Chinese code page.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "scalesim/sim_server.h"
#include "tests/support/output_lines.h"
#include "tests/support/scales_ini.h"
#include "tests/support/sim_start.h"
#include "tests/support/test_support_win32.h"

namespace {

std::string Fixture(const std::string& name) {
  return ReadFileBytes(Widen(std::string(BX_SHEETS_DIR) + "/" + name));
}

std::string Ip() { return SimIp("127.0.24.1"); }

bool L2() { return GetACP() == 936 || GetACP() == 950; }

struct CliImport : ::testing::Test {
  TempDir root;
  std::wstring folder;  // the data folder, root\data\ .

  void SetUp() override {
    folder = root.Path() + L"data\\";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    ASSERT_TRUE(WriteFileBytes(folder + L"brontelixScales.ini",
                               ScalesIni({Ip()})));
  }

  // Started from the root folder, where the sheets are.
  ProcessResult Run(const std::wstring& args) {
    return RunProcess(L"\"" + BinDir() + L"brontelix.exe\" " + args, root.Path());
  }

  // The names in the data folder, sorted as Windows lists them.
  std::vector<std::wstring> FolderFiles() {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((folder + L"*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
      const std::wstring name = found.cFileName;
      if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(h, &found));
    FindClose(h);
    return names;
  }
};

TEST_F(CliImport, AnExportGoesThroughImportCheckAndSendToTheScale) {
  SimServer sim;
  std::string error;
  ASSERT_TRUE(sim.Start({Ip() + ":3000"}, &error)) << error;
  // A sheet saved with ';' and decimal commas, its name with a blank.
  ASSERT_TRUE(WriteFileBytes(root.Path() + L"Mis articulos.csv", Fixture("calc-de-semicolon.csv")));
  const ProcessResult imported = Run(L"import \"Mis articulos.csv\" --dir data");
  EXPECT_EQ(imported.exitCode, 0u) << imported.out << imported.err;
  EXPECT_TRUE(Contains(imported.out, "8 articles from ")) << imported.out;
  EXPECT_TRUE(Contains(imported.out, "separated by ';', header row on line 1, decimal comma, dates day-first"))
      << imported.out;
  EXPECT_TRUE(Contains(imported.out, std::string("8 items for 1 scales in the ") + (L2() ? "L2" : "AG") +
                                         " layout; 0 errors")) << imported.out;
  EXPECT_EQ(ReadFileBytes(folder + L"brontelixItems.txt"), Fixture("brontelixItems.txt"));

  const ProcessResult sent = Run(L"send --dir data");
  EXPECT_EQ(sent.exitCode, 0u) << sent.out << sent.err;
  const std::vector<std::string> registers = sim.Accepted(0);
  ASSERT_EQ(registers.size(), 8u);
  // The first article, code 1001 at 18.95 with its date, as the layout carries it.
  if (L2()) {
    EXPECT_EQ(registers[0].substr(7, 6), "001001");
    EXPECT_EQ(registers[0].substr(88, 8), "00001895");
    EXPECT_EQ(registers[0].substr(16, 14), "Queso manchego");
    EXPECT_EQ(registers[0].substr(74, 6), "010225");
    EXPECT_EQ(registers[6].substr(88, 8), "00123450") << "1.234,50 EUR";
  } else {
    EXPECT_EQ(registers[0].substr(6, 5), "01001");
    EXPECT_EQ(registers[0].substr(14, 7), "0001895");
    EXPECT_EQ(registers[0].substr(21, 14), "Queso manchego");
    EXPECT_EQ(registers[0].substr(79, 6), "010225");
    EXPECT_EQ(registers[6].substr(14, 7), "0123450") << "1.234,50 EUR";
  }
}

// A sheet saved in the 8-bit code page of its Windows, as a Chinese system saves it (GBK): read
// in this system's code page, as the items file is. Under code page 936 the names are Chinese.
TEST_F(CliImport, AnEightBitSheetIsReadInTheCodePageOfThisWindows) {
  ASSERT_TRUE(WriteFileBytes(root.Path() + L"s.csv", "code,name,price\r\n1,\xC6\xBB\xB9\xFB,2.35\r\n"));
  const ProcessResult r = Run(L"import s.csv --dir data");
  EXPECT_EQ(r.exitCode, 0u) << r.out << r.err;
  EXPECT_TRUE(Contains(r.out, "(the ANSI code page, separated by ','")) << r.out;
  const std::wstring name = GetACP() == 936 ? L"\x82F9\x679C" : L"\x00C6\x00BB\x00B9\x00FB";
  const std::wstring line = L"\xFEFF" L"1,0,2.35," + name + L",0,0,0,0,0,0, \r\n";
  EXPECT_EQ(ReadFileBytes(folder + L"brontelixItems.txt"),
            std::string(reinterpret_cast<const char*>(line.data()), line.size() * 2));
}

struct Refusal {
  const char* what;
  std::string sheet;      // written as s.csv beside the data folder
  const wchar_t* args;    // after "import"
  const char* out;        // a part of the standard output, or ""
  const char* err;        // a part of the error output
};

TEST_F(CliImport, ARefusedImportLeavesTheOldFileAsItWas) {
  const std::string old = "\xFF\xFE" "9\0,\0" "9\0\r\0\n\0";
  const Refusal cases[] = {
      {"dates that fit two orders", "code,name,price,date\n1,a,1,01/02/2025\n", L"s.csv --dir data",
       "s.csv:2: error: column 4 (date): '01/02/2025' reads day-first and month-first", "nothing written"},
      {"an item the check refuses", "code,section,name,price\n1,1234,a,1\n", L"s.csv --dir data",
       "brontelixItems.txt:1: error: section '1234' does not fit its 3 places",
       "nothing written: the items would have errors (brontelix import --force writes them anyway)"},
      {"a sheet that is not there", "", L"nosuch.csv --dir data", "", "cannot open the sheet nosuch.csv"},
      {"no sheet named", "", L"--dir data", "", "import wants the sheet to read"},
      {"an unknown --dates", "code,name,price\n1,a,1\n", L"s.csv --dir data --dates dd", "", "--dates wants dmy, mdy or ymd"},
      {"a folder that is not there", "code,name,price\n1,a,1\n", L"s.csv --dir nosuch", "", "cannot open the folder nosuch"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(WriteFileBytes(folder + L"brontelixItems.txt", std::string(old.data(), 10)));
    ASSERT_TRUE(WriteFileBytes(root.Path() + L"s.csv", c.sheet));
    const ProcessResult r = Run(std::wstring(L"import ") + c.args);
    EXPECT_EQ(r.exitCode, 2u) << r.out << r.err;
    EXPECT_TRUE(Contains(r.out, c.out)) << r.out;
    EXPECT_TRUE(Contains(r.err, c.err)) << r.err;
    EXPECT_EQ(ReadFileBytes(folder + L"brontelixItems.txt"), std::string(old.data(), 10));
    EXPECT_EQ(FolderFiles(), (std::vector<std::wstring>{L"brontelixItems.txt", L"brontelixScales.ini"}));
  }
}

// The check before the file is written holds the items against the folder's scales, as check
// does: a code that only the scale's group stamp cuts is refused there too.
TEST_F(CliImport, AnItemTheScalesStampWouldCutIsNotWritten) {
  if (L2()) GTEST_SKIP() << "the AG layout's group stamp";
  const std::string old = "\xFF\xFE" "9\0,\0" "9\0\r\0\n\0";
  ASSERT_TRUE(WriteFileBytes(folder + L"brontelixItems.txt", std::string(old.data(), 10)));
  ASSERT_TRUE(WriteFileBytes(root.Path() + L"s.csv", "code,name,price\n123456,a,1\n"));
  const ProcessResult r = Run(L"import s.csv --dir data");
  EXPECT_EQ(r.exitCode, 2u) << r.out << r.err;
  EXPECT_TRUE(Contains(r.out, "brontelixItems.txt:1: error: code '123456' has six digits")) << r.out;
  EXPECT_TRUE(Contains(r.err, "nothing written: the items would have errors")) << r.err;
  EXPECT_EQ(ReadFileBytes(folder + L"brontelixItems.txt"), std::string(old.data(), 10));
  EXPECT_EQ(FolderFiles(), (std::vector<std::wstring>{L"brontelixItems.txt", L"brontelixScales.ini"}));
}

// A send holds the items file open for reading while it runs: the new file cannot replace it,
// and the old one stays whole.
TEST_F(CliImport, AnItemsFileInUseIsNotReplaced) {
  const std::string old = "\xFF\xFE" "9\0\r\0\n\0";
  const std::string oldBytes(old.data(), 8);
  ASSERT_TRUE(WriteFileBytes(folder + L"brontelixItems.txt", oldBytes));
  ASSERT_TRUE(WriteFileBytes(root.Path() + L"s.csv", Fixture("gnumeric-default.csv")));
  HANDLE held = CreateFileW((folder + L"brontelixItems.txt").c_str(), GENERIC_READ, FILE_SHARE_READ,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const ProcessResult r = Run(L"import s.csv --dir data");
  CloseHandle(held);
  EXPECT_EQ(r.exitCode, 2u) << r.out << r.err;
  EXPECT_TRUE(Contains(r.err, "cannot replace")) << r.err;
  EXPECT_EQ(ReadFileBytes(folder + L"brontelixItems.txt"), oldBytes);
  EXPECT_EQ(FolderFiles(), (std::vector<std::wstring>{L"brontelixItems.txt", L"brontelixScales.ini"}));

  // Once it is free, the same import replaces it.
  const ProcessResult again = Run(L"import s.csv --dir data");
  EXPECT_EQ(again.exitCode, 0u) << again.out << again.err;
  EXPECT_EQ(ReadFileBytes(folder + L"brontelixItems.txt"), Fixture("brontelixItems.txt"));
}

// An import during a send waits for the send's end: the scale gets the old items whole, and the
// new file is there after.
TEST_F(CliImport, AnImportDuringASendWaitsForItsEnd) {
  SimServer sim;
  std::string error;
  // Slow answers keep the send going for seconds while the import starts.
  ASSERT_TRUE(sim.Start({Ip() + ":3000:delay=300"}, &error)) << error;
  const int kItems = 6;
  std::string items = "\xFF\xFE";
  for (int k = 1; k <= kItems; ++k)
    for (char ch : "900" + std::to_string(k) + ",1,1.5,Pan,0,0,01/02/2025,0,0,0,x\r\n") items += std::string{ch, '\0'};
  ASSERT_TRUE(WriteFileBytes(folder + L"brontelixItems.txt", items));
  ASSERT_TRUE(WriteFileBytes(root.Path() + L"s.csv", Fixture("gnumeric-default.csv")));
  ProcessResult sent;
  std::thread send([&] { sent = Run(L"send --dir data"); });
  for (int i = 0; i < 600 && sim.Accepted(0).empty(); ++i) Sleep(20);
  ASSERT_FALSE(sim.Accepted(0).empty()) << "the send never began";
  const ProcessResult imported = Run(L"import s.csv --dir data");
  const std::size_t accepted = sim.Accepted(0).size();
  send.join();
  EXPECT_EQ(imported.exitCode, 0u) << imported.out << imported.err;
  EXPECT_TRUE(Contains(imported.err, "another run holds this folder (brontelix.lock): waiting for it to end"))
      << imported.err;
  EXPECT_EQ(accepted, static_cast<std::size_t>(kItems)) << "the import ended before the send";
  EXPECT_EQ(sent.exitCode, 0u) << sent.out << sent.err;
  for (const std::string& reg : sim.Accepted(0)) EXPECT_EQ(reg.substr(L2() ? 16 : 21, 3), "Pan");
  EXPECT_EQ(ReadFileBytes(folder + L"brontelixItems.txt"), Fixture("brontelixItems.txt"));
}

// --force writes what the check refuses, the check says so, and the exit status is 1.
TEST_F(CliImport, ForceWritesWhatTheCheckRefusesAndExitsWithOne) {
  ASSERT_TRUE(WriteFileBytes(root.Path() + L"s.csv", "code,section,name,price\n1,1234,a,1\n"));
  const ProcessResult r = Run(L"import s.csv --dir data --force");
  EXPECT_EQ(r.exitCode, 1u) << r.out << r.err;
  EXPECT_TRUE(Contains(r.out, "brontelixItems.txt:1: error: section '1234' does not fit")) << r.out;
  EXPECT_TRUE(Contains(r.out, std::string("1 items for 1 scales in the ") + (L2() ? "L2" : "AG") +
                                  " layout; 1 error")) << r.out;
  const std::string line = "1,1234,1.00,a,0,0,0,0,0,0, \r\n";
  std::string utf16 = "\xFF\xFE";
  for (char ch : line) utf16 += std::string{ch, '\0'};
  EXPECT_EQ(ReadFileBytes(folder + L"brontelixItems.txt"), utf16);
}

}  // namespace
