// brontelix check and send with the files spreadsheets, old programs and hurried clerks really
// write, against a simulated scale: a line whose meaning would not reach the scale is named and
// refused (nothing reaches the scale, no results file); a legal but different line is warned of,
// sent, and the scale gets exactly what check said it would. Then two sends on one folder at
// once: the second waits for the first (or, with --no-wait, gives up at once). Addresses
// 127.0.47.1 to 127.0.47.9.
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
#include "tests/support/utf16_bytes.h"

namespace {

// The run under a Chinese code page (the L2 layout) takes another address.
std::string Ip() { return SimIp("127.0.47.1"); }

std::string Config(const std::string& extra = "", const std::string& ip = Ip()) { return OneScaleIni(ip, extra); }

std::string Utf16(const std::wstring& text, bool mark) { return Utf16Bytes(text, false, mark); }

std::wstring WideOf(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

const char kGood[] = "1001,1,18.95,Queso manchego,0,250,01/02/2025,0,0,0,Oveja\r\n";

// The text check quotes after "the scale would get '" on the problem line holding `part`.
std::string Said(const std::string& out, const std::string& part) {
  const std::size_t line = out.find(part);
  if (line == std::string::npos) return "(no such line)";
  const std::string marker = "the scale would get '";
  const std::size_t at = out.find(marker, line);
  if (at == std::string::npos || at > out.find('\n', line)) return "(nothing said)";
  const std::size_t begin = at + marker.size();
  return out.substr(begin, out.find('\'', begin) - begin);
}

std::string Rtrimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

struct Cli : ::testing::Test {
  TempDir root;
  SimServer sim;
  std::wstring folder;

  void SetUp() override { folder = root.Path() + L"data\\"; ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr)); }

  void StartSim(const std::string& options = "") {
    std::string error;
    ASSERT_TRUE(sim.Start({Ip() + ":3000" + options}, &error)) << error;
  }

  void Write(const std::string& config, const std::string& items) {
    ASSERT_TRUE(WriteFileBytes(folder + L"brontelixScales.ini", config));
    ASSERT_TRUE(WriteFileBytes(folder + L"brontelixItems.txt", items));
  }

  ProcessResult Run(const std::wstring& args, const std::wstring& dir = L"") {
    const std::wstring d = dir.empty() ? Unslashed(folder) : dir;
    return RunProcess(L"\"" + BinDir() + L"brontelix.exe\" " + args + L" --dir \"" + d + L"\"", root.Path());
  }
};

struct Row {
  const char* what;
  std::string config;
  std::string items;
  std::string line;  // a part of the problem line
};

TEST_F(Cli, LinesWhoseMeaningWouldNotReachTheScaleAreRefused) {
  StartSim();
  const Row rows[] = {
      {"a blank after each comma", Config(), Utf16(L"1002, 1, 1.15, Pan, 1, 100, 15/03/2025, 0, 0, 0, x\r\n", true),
       "brontelixItems.txt:1: error: date '15/03/2025' is 15 March 2025, but the scale would get '150302'"},
      {"a NUL inside a line", Config(),
       Utf16(WideOf(kGood) + std::wstring(L"1002,1,18\0.95,Pan,0,0,01/02/2025,0,0,0,x\r\n", 42), true),
       "brontelixItems.txt:2: error: a NUL character at column 10"},
      {"UTF-8 but for one byte",  Config(),
       "1,1,1,Jam\xC3\xB3n,0,0,1/2/25,0,0,0,x\r\n2,1,1,n,0,0,1/2/25,0,0,0,x\r\n3,1,1,Caf\xE9,0,0,1/2/25,0,0,0,x\r\n"
       "4,1,1,Jam\xC3\xB3n,0,0,1/2/25,0,0,0,x\r\n",
       "brontelixItems.txt:3: error: read in the ANSI code page: the file holds UTF-8 text, but this line has bytes"
       " that are not UTF-8; so the 2 other lines with UTF-8 text (1 and 4) would arrive garbled"},
      {"31 February", Config(), Utf16(L"1001,1,1.5,Pan,0,0,31/02/2025,0,0,0,x\r\n", true),
       "brontelixItems.txt:1: error: date '31/02/2025' is no day of the calendar: the scale would get '310225'"},
      {"29 February of 2025", Config(), Utf16(L"1001,1,1.5,Pan,0,0,29/02/2025,0,0,0,x\r\n", true),
       "brontelixItems.txt:1: error: date '29/02/2025' is no day of the calendar"},
      {"a serial date", Config(), Utf16(L"1001,1,1.5,Pan,0,0,45689,0,0,0,x\r\n", true),
       "brontelixItems.txt:1: error: date '45689' is no day of the calendar as ddmmyy"},
      {"a name in spreadsheet quotes", Config(), Utf16(L"1001,1,1.5,\"Pan \"\"integral\"\"\",0,0,1/2/25,0,0,0,x\r\n", true),
       "brontelixItems.txt:1: error: name '\"Pan \"\"integral\"\"\"' is in quotes"},
      {"a six-digit code under a group", Config(), Utf16(L"123456,1,1.5,Pan,0,0,1/2/25,0,0,0,x\r\n", true),
       "brontelixItems.txt:1: error: code '123456' has six digits, and the AG layout keeps five: positions 4-5 hold"
       " the group of [scale01] (Group=12), so the scale gets code 23456"},
      {"question marks for characters", Config(), "1001,1,1.5,?? fresco,0,0,1/2/25,0,0,0,x\r\n",
       "brontelixItems.txt:1: error: name '?? fresco' holds '?' in a row"},
      {"an empty value", Config(), Utf16(L"1001,,1.5,Pan,0,0,1/2/25,0,0,0,x\r\n", true),
       "brontelixItems.txt:1: error: value 2 (section) is empty"},
      {"CR alone", Config(), "1001,1,1,a,0,0,1/2/25,0,0,0,x\r1002,1,1,b,0,0,1/2/25,0,0,0,x\r",
       "brontelixItems.txt:1: error: the lines end with CR alone (2 of them)"},
      {"a DOS end-of-file mark", Config(), std::string(kGood) + "\x1A",
       "brontelixItems.txt:2: error: the file ends with a DOS end-of-file mark"},
      {"separated by semicolons", Config(), "1001;1;18,95;Queso;0;250;01/02/2025;0;0;0;x\r\n",
       "brontelixItems.txt:1: error: the values are separated by ';', not commas (1 line)"},
      {"separated by tabs", Config(), "1001\t1\t18.95\tQueso\t0\t250\t01/02/2025\t0\t0\t0\tx\r\n",
       "brontelixItems.txt:1: error: the values are separated by tabs"},
      {"a header row", Config(), "code,section,price,name,digitA,number4,date,digitB,number9,digitC,text\r\n" + std::string(kGood),
       "brontelixItems.txt:1: error: a header row"},
      {"month-first dates", Config(),
       "1001,1,1,a,0,0,03/15/2025,0,0,0,x\r\n1002,1,1,b,0,0,02/01/2025,0,0,0,x\r\n",
       "brontelixItems.txt:2: error: date '02/01/2025' is month-first"},
      {"a section twice", Config() + "[scale01]\r\nGroup=34\r\n", kGood,
       "brontelixScales.ini:[scale01]: error: the section is written twice (lines 4 and 9)"},
      {"0.0.0.0", Config("", "0.0.0.0"), kGood, "brontelixScales.ini:[scale01] IpAddress: error: '0.0.0.0' is no address a scale can have"},
      {"broadcast", Config("", "255.255.255.255"), kGood, "IpAddress: error: '255.255.255.255' is the broadcast address"},
      {"multicast", Config("", "224.0.0.1"), kGood, "IpAddress: error: '224.0.0.1' is a multicast address"},
      {"a leading zero", Config("", "127.0.47.010"), kGood,
       "IpAddress: error: '127.0.47.010' has a number with a leading zero"},
      {"an ini in UTF-16 without its mark", Utf16(WideOf(Config()), false), kGood,
       "brontelixScales.ini: error: is saved as UTF-16 without its byte-order mark"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Write(row.config, row.items);
    const ProcessResult check = Run(L"check");
    SCOPED_TRACE("check:\n" + check.out + check.err);
    EXPECT_EQ(check.exitCode, 2u);
    EXPECT_TRUE(Contains(check.out, row.line)) << "wanted: " << row.line;

    const ProcessResult send = Run(L"send");
    SCOPED_TRACE("send:\n" + send.out + send.err);
    EXPECT_EQ(send.exitCode, 2u);
    EXPECT_TRUE(Contains(send.err, row.line)) << "wanted: " << row.line;
    EXPECT_TRUE(Contains(send.err, "nothing sent"));
    EXPECT_EQ(sim.Connections(0), 0) << "nothing reaches the scale";
    EXPECT_EQ(GetFileAttributesW((folder + L"brontelixResults.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  }
}

struct WarningRow {
  const char* what;
  std::string config;
  std::string items;
  std::string line;        // a part of the warning
  int agAt, agWidth;       // the register field check names in the AG layout; -1: none, or the
  int l2At, l2Width;       // row is not for this layout
};

// A field as check shows it: the AG layout's bytes as they are (the tool writes to a pipe in the
// ANSI code page), the L2 layout's ASCII as it is and other bytes as \xNN; padding left out.
std::string Shown(const std::string& field, bool l2) {
  std::string shown;
  for (char c : Rtrimmed(field)) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (!l2 || (b >= 0x20 && b < 0x7F)) {
      shown += c;
    } else {
      static const char kHex[] = "0123456789ABCDEF";
      shown += std::string("\\x") + kHex[b >> 4] + kHex[b & 15];
    }
  }
  return shown;
}

TEST_F(Cli, LegalButDifferentLinesAreSentAsCheckSaid) {
  StartSim();
  const WarningRow rows[] = {
      {"a blank before the name", Config(), Utf16(L"1001,1,18.95, Pan,0,250,01/02/2025,0,0,0,x\r\n", true),
       "brontelixItems.txt:1: warning: name ' Pan' has blanks around it", 21, 20, 16, 36},
      {"three decimals", Config(), Utf16(L"1001,1,1.155,Pan,0,250,01/02/2025,0,0,0,x\r\n", true),
       "brontelixItems.txt:1: warning: price '1.155' has more than two decimals", 14, 7, 88, 8},
      {"a character outside the scale's table", Config(), Utf16(L"1001,1,1.15,Caf\u00E9 \u82F9,0,250,01/02/2025,0,0,0,x\r\n", true),
       "brontelixItems.txt:1: warning: name", -1, -1, 16, 36},
      {"a key twice", Config("Group=34\r\n"), kGood,
       "brontelixScales.ini:[scale01] Group: warning: written twice in the section (lines 8 and 9): Windows uses"
       " the first, '12', and never reads '34'", 4, 2, 4, 2},
      // The tool writes to a pipe in the ANSI code page (1252 here).
      {"an ini in UTF-8 without its mark", Config("Model=Bascula \xC2\xB7\r\n"), kGood,
       "brontelixScales.ini:[scale01] Model: warning: the value 'Bascula ", 0, 0, 0, 0},
  };
  for (const WarningRow& row : rows) {
    SCOPED_TRACE(row.what);
    Write(row.config, row.items);
    const ProcessResult check = Run(L"check");
    SCOPED_TRACE("check:\n" + check.out + check.err);
    const bool l2 = Contains(check.out, "in the L2 layout");
    const int at = l2 ? row.l2At : row.agAt, width = l2 ? row.l2Width : row.agWidth;
    if (width < 0) continue;
    EXPECT_EQ(check.exitCode, 0u);
    EXPECT_TRUE(Contains(check.out, row.line)) << "wanted: " << row.line;
    EXPECT_TRUE(Contains(check.out, "0 errors, 1 warning")) << "nothing else";

    const std::size_t before = sim.Accepted(0).size();
    const ProcessResult send = Run(L"send");
    SCOPED_TRACE("send:\n" + send.out + send.err);
    ASSERT_EQ(send.exitCode, 0u);
    EXPECT_TRUE(Contains(send.err, row.line));
    const std::vector<std::string> got = sim.Accepted(0);
    ASSERT_EQ(got.size(), before + 1);
    if (width == 0) continue;
    const std::string field = got.back().substr(static_cast<std::size_t>(at), static_cast<std::size_t>(width));
    if (at == 4) {
      EXPECT_EQ(field, "12") << "the first Group is the one used";
    } else {
      EXPECT_EQ(Shown(field, l2), Said(check.out, row.line)) << "what check said the scale would get";
    }
  }
}

// Under a Chinese code page, a Latin-1 file: one line has bytes that are no character of the
// code page, the others pair into other characters without a word from the decoder.
TEST_F(Cli, AnEightBitFileInAnotherCodePageIsRefused) {
  if (GetACP() != 936) GTEST_SKIP() << "for code page 936";
  StartSim();
  Write(Config(), "1001,1,1,Caf\xE9,0,0,1/2/25,0,0,0,x\r\n1002,1,1,Jam\xF3n,0,0,1/2/25,0,0,0,x\r\n"
                  "1003,1,1,Pan,0,0,1/2/25,0,0,0,x\r\n1004,1,1,A\xF1o,0,0,1/2/25,0,0,0,x\r\n");
  const ProcessResult check = Run(L"check");
  EXPECT_EQ(check.exitCode, 2u) << check.out;
  EXPECT_TRUE(Contains(check.out, "brontelixItems.txt:1: error: holds bytes that are no character in the ANSI"
                                  " code page; the file is probably in another encoding: 2 other lines hold"
                                  " bytes past ASCII that would arrive as other characters"))
      << check.out;
  const ProcessResult send = Run(L"send");
  EXPECT_EQ(send.exitCode, 2u);
  EXPECT_EQ(sim.Connections(0), 0);
}

TEST_F(Cli, TwoSendsOnOneFolderTakeTurns) {
  // Slow answers keep the first run sending for seconds while the second starts.
  const int kItems = 9;
  StartSim(":delay=300");
  std::string items;
  for (int k = 1; k <= kItems; ++k) items += "100" + std::to_string(k) + ",1,1.5,Pan,0,0,01/02/2025,0,0,0,x\r\n";
  Write(Config(), items);
  ProcessResult first, second;
  std::thread a([&] { first = Run(L"send"); });
  // Once the first run sends, its items are read: the second run gets other items, and a second
  // spelling of the folder.
  for (int i = 0; i < 600 && sim.Accepted(0).empty(); ++i) Sleep(20);
  ASSERT_FALSE(sim.Accepted(0).empty()) << "the first run never sent";
  std::string later;
  for (int k = 1; k <= kItems; ++k) later += "200" + std::to_string(k) + ",1,1.5,Pan,0,0,01/02/2025,0,0,0,x\r\n";
  ASSERT_TRUE(WriteFileBytes(folder + L"brontelixItems.txt", later));
  std::thread b([&] { second = Run(L"send", root.Path() + L"DATA\\..\\data\\"); });
  a.join();
  b.join();
  EXPECT_EQ(first.exitCode, 0u) << first.out << first.err;
  EXPECT_EQ(second.exitCode, 0u) << second.out << second.err;
  EXPECT_TRUE(Contains(second.err, "another run holds this folder (brontelix.lock): waiting for it to end")) << second.err;
  const std::vector<std::string> got = sim.Accepted(0);
  ASSERT_EQ(got.size(), 2u * kItems);
  for (std::size_t k = 0; k < got.size(); ++k) {
    const bool firstRun = k < static_cast<std::size_t>(kItems);
    EXPECT_EQ(got[k].substr(5, 6).substr(2, 1), firstRun ? "1" : "2")
        << "register " << k << " of the " << (firstRun ? "first" : "second") << " run";
  }
  EXPECT_EQ(ReadFileBytes(folder + L"brontelixResults.txt"), "OK\r\n");
  EXPECT_EQ(GetFileAttributesW((folder + L"brontelix.lock").c_str()), INVALID_FILE_ATTRIBUTES) << "the lock goes with its run";

  // Held by another: --no-wait gives up at once, and sends nothing.
  HANDLE held = CreateFileW((folder + L"brontelix.lock").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                            OPEN_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const ProcessResult refused = Run(L"send --no-wait");
  CloseHandle(held);
  EXPECT_EQ(refused.exitCode, 2u);
  EXPECT_TRUE(Contains(refused.err, "nothing sent: another run holds this folder")) << refused.err;
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(sim.Accepted(0).size(), 2u * kItems);
}

TEST_F(Cli, AFolderOfTheLockFilesNameIsNoOtherRun) {
  // It refuses the lock for good and no run holds it: send neither waits for it nor says another
  // run has the folder, but sends without the lock and says so.
  StartSim();
  Write(Config(), kGood);
  ASSERT_TRUE(CreateDirectoryW((folder + L"brontelix.lock").c_str(), nullptr));
  const ProcessResult sent = Run(L"send --no-wait");
  EXPECT_EQ(sent.exitCode, 0u) << sent.err;
  EXPECT_FALSE(Contains(sent.err, "another run holds this folder")) << sent.err;
  EXPECT_TRUE(Contains(sent.err, "cannot create brontelix.lock in this folder")) << sent.err;
  EXPECT_EQ(sim.Accepted(0).size(), 1u);
  RemoveDirectoryW((folder + L"brontelix.lock").c_str());
}

}  // namespace
