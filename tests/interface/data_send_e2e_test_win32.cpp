// DataSend of the real Brontelix.dll, run in temporary folders against simulated scales in this
// process: which sections it reads, when it sends nothing, the results file, and what each scale
// received from a UTF-16 items file. Addresses 127.0.5.1 to 127.0.5.119.
#include <windows.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "scalesim/sim_server.h"
#include "tests/support/output_lines.h"
#include "tests/support/scales_ini.h"
#include "tests/support/test_support_win32.h"
#include "tests/support/utf16_bytes.h"

namespace {

// Nothing is passed as an argument: DataSend finds its settings and items by file name in the
// current folder, so a test chooses the input by choosing the folder.
typedef char*(__cdecl* DataSendFn)();

// A section of brontelixScales.ini for a scale on port 3000.
std::string Section(const std::string& name, const std::string& ip, int master = 0, int group = 0) {
  return ScaleSection(name, ip,
                      "RxPort=3000\r\nTxPort=3001\r\nMasterAddress=" + std::to_string(master) +
                          "\r\nGroup=" + std::to_string(group) + "\r\n");
}

// Ends while the [config] section is still open, because closeTime is appended as a bare key.
// Section texts therefore have to follow this one, not precede it.
std::string Config(int scales, int showWindow = 0, int closeTime = 0) {
  return ConfigSection(scales, showWindow) + "closeTime=" + std::to_string(closeTime) + "\r\n";
}

// UTF-16 LE with the mark, CR LF after every line.
std::string ItemsFile(const std::vector<std::wstring>& lines) {
  std::wstring text;
  for (const std::wstring& line : lines) text += line + L"\r\n";
  return Utf16Bytes(text, false, true);
}

// Columns to follow into the registers below: 7 becomes 007, the price 12.5 becomes 1250 with two
// decimals, 42 becomes 0042 and 01/02/2011 becomes 010211. The last column, the free text, appears
// in neither layout.
const std::wstring kCheese = L"123456,7,12.5,Jam\u00F3n ib\u00E9rico,3,42,01/02/2011,5,987654321,8,texto libre";
const std::wstring kApples = L"2001,12,3.99,\u82F9\u679C,0,1,15.06.24,1,5,2,manzana";

// The two lines above as a scale with master address 3 and group 12 receives them.
std::string CheeseRegister(bool l2) {
  // In this layout the name fills 36 bytes: 13 for the Spanish text and 23 spaces. The other
  // layout gives it 20 bytes, here 13 and 7, then 20 more spaces, and it carries neither 987654321
  // nor 8.
  if (l2)
    return std::string("03L212M") + "123456" + "007" + "Jam\xF3n ib\xE9rico" + std::string(23, ' ') +
           "000000000000" + "987654321" + "3" + "010211" + "0042" + "00" + "5" + "0" + "00001250" +
           std::string(25, '0') + "8" + "00000000";
  // The group takes the places of "M" and the code's first digit.
  return std::string("03AG12") + "23456" + "007" + "0001250" + "Jam\xF3n ib\xE9rico" + std::string(7, ' ') +
         std::string(20, ' ') + "3" + "0042" + std::string(13, '0') + "010211" + std::string(29, '0') +
         "5" + std::string(15, '0');
}

// The short code shows the zero padding: 2001 is 002001 in the first layout, and in the second the
// group replaces the leading digit, leaving 02001. The price 3.99 becomes 399, padded to eight or
// seven digits.
std::string ApplesRegister(bool l2) {
  if (l2)  // the scale's character numbers 3827 and 2591
    return std::string("03L212M") + "002001" + "012" + "\x9D\xF3\x94\x9F" + std::string(32, ' ') +
           "000000000000" + "000000005" + "0" + "150624" + "0001" + "00" + "1" + "0" + "00000399" +
           std::string(25, '0') + "2" + "00000000";
  // Narrowing keeps the low bytes of U+82F9 U+679C.
  return std::string("03AG12") + "02001" + "012" + "0000399" + "\xF9\x9C" + std::string(18, ' ') +
         std::string(20, ' ') + "0" + "0001" + std::string(13, '0') + "150624" + std::string(29, '0') +
         "1" + std::string(15, '0');
}

// A progress window of this process: other test programs show theirs on the same desktop.
BOOL CALLBACK FindOwnProgressWindow(HWND window, LPARAM found) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  // Starts empty, so a window whose class name cannot be read simply does not match. A name too
  // long for the buffer is cut to 31 characters and cannot equal the 12 characters sought.
  wchar_t name[32] = L"";
  GetClassNameW(window, name, 32);
  // TRUE asks EnumWindows for the next window; FALSE, after a match, ends the search.
  if (process != GetCurrentProcessId() || std::wcscmp(name, L"DATAGRIDTEST") != 0) return TRUE;
  *reinterpret_cast<bool*>(found) = true;
  return FALSE;
}

bool OwnProgressWindowShown() {
  bool found = false;
  // The return value is no use here: EnumWindows also returns FALSE when the callback stops it
  // after a match. Only the flag tells whether a window was found.
  EnumWindows(FindOwnProgressWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

// The current folder for the length of one scope.
class InFolder {
 public:
  explicit InFolder(const std::wstring& dir) {
    wchar_t old[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, old);
    old_ = old;
    // Kept for the caller to check through Ok(), since a constructor cannot use the fatal ASSERT
    // macros.
    ok_ = SetCurrentDirectoryW(dir.c_str()) != 0;
  }
  // Windows does not remove a folder that is the current one of a process, so the old folder has
  // to be back before the temporary one is deleted. The current folder belongs to the whole
  // process, not to one thread.
  ~InFolder() { SetCurrentDirectoryW(old_.c_str()); }
  bool Ok() const { return ok_; }

 private:
  std::wstring old_;
  bool ok_ = false;
};

// One loaded library serves the whole suite, so whatever state it keeps carries over from test to
// test.
struct DataSendE2E : ::testing::Test {
  static std::unique_ptr<LoadedLibrary> dll;
  static DataSendFn dataSend;

  static void SetUpTestSuite() {
    dll.reset(new LoadedLibrary(BinDir() + L"Brontelix.dll"));
    dataSend = dll->Entry<DataSendFn>("DataSend");
  }
  static void TearDownTestSuite() {
    dll.reset();
    // The address came from the library object released just above, so it must not outlive it.
    dataSend = nullptr;
  }
  // Checked before each test: a fatal failure here skips the test body, which would otherwise call
  // through a null pointer.
  void SetUp() override { ASSERT_NE(dataSend, nullptr) << "Brontelix.dll with DataSend beside the test"; }

  // Runs DataSend in `dir` and returns its text.
  static std::string RunIn(const TempDir& dir) {
    // A local object, so the former folder is current again when RunIn returns, while the caller's
    // TempDir still exists.
    InFolder in(dir.Path());
    EXPECT_TRUE(in.Ok());
    const char* text = dataSend();
    EXPECT_NE(text, nullptr);
    // Copied into a string of its own, so a later DataSend call cannot change what a test
    // compares. A null result becomes a visible marker, because a std::string must not be built
    // from a null pointer.
    return text ? text : "<null>";
  }
};
std::unique_ptr<LoadedLibrary> DataSendE2E::dll;
DataSendFn DataSendE2E::dataSend = nullptr;

TEST_F(DataSendE2E, NothingIsSentAndTheResultIsClearedWhenScalesOrItemsAreMissing) {
  SimServer sim;
  std::string error;
  // Two addresses keep the runs apart: the good batch goes to index 0, and the cases that name a
  // scale use index 1, whose connection count must stay at zero.
  ASSERT_TRUE(sim.Start({"127.0.5.1:3000", "127.0.5.2:3000"}, &error)) << error;
  TempDir good;
  ASSERT_TRUE(WriteFileBytes(good.File(L"brontelixScales.ini"), Config(1) + Section("scale01", "127.0.5.1")));
  ASSERT_TRUE(WriteFileBytes(good.File(L"brontelixItems.txt"), ItemsFile({kCheese})));

  const std::string toScale2 = Config(1) + Section("scale01", "127.0.5.2");
  const std::string items = ItemsFile({kCheese});
  struct Case {
    const char* what;
    bool ini;  // a brontelixScales.ini is written
    std::string iniText;
    bool itemsFile;
    std::string itemsText;
    // The content is complete in this case; only the open handle stands in the way of reading it.
    bool holdItemsForWriting;
  };
  const Case cases[] = {
      {"no configuration file", false, "", true, items, false},
      {"scales=0", true, Config(0) + Section("scale01", "127.0.5.2"), true, items, false},
      {"no scales key", true, "[config]\r\nshowWindow=0\r\n" + Section("scale01", "127.0.5.2"), true, items, false},
      {"no items file", true, toScale2, false, "", false},
      {"items file with only its mark", true, toScale2, true, std::string("\xFF\xFE"), false},
      {"empty items file", true, toScale2, true, "", false},
      {"items file open for writing elsewhere", true, toScale2, true, items, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A batch first, so that a text left over would show.
    ASSERT_EQ(RunIn(good), "OK");
    // A new folder for each case, so the results file checked below can only come from this run.
    TempDir dir;
    if (c.ini) {
      ASSERT_TRUE(WriteFileBytes(dir.File(L"brontelixScales.ini"), c.iniText));
    }
    if (c.itemsFile) {
      ASSERT_TRUE(WriteFileBytes(dir.File(L"brontelixItems.txt"), c.itemsText));
    }
    HANDLE writer = INVALID_HANDLE_VALUE;
    if (c.holdItemsForWriting) {
      // Sharing is granted in full on this side, yet an opener that does not itself share writing
      // is refused while this write handle exists.
      writer = CreateFileW(dir.File(L"brontelixItems.txt").c_str(), GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
      ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    }
    EXPECT_EQ(RunIn(dir), "");
    // The handle does not share deletion, so it has to be closed before the folder is cleaned up.
    // The check before it is an EXPECT, which lets the test reach this line even on failure.
    if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
    // The empty text is still written as a line, which leaves just CR LF.
    EXPECT_EQ(ReadFileBytes(dir.File(L"brontelixResults.txt")), "\r\n");
    EXPECT_EQ(sim.Connections(1), 0) << "no scale is contacted";
  }
}

TEST_F(DataSendE2E, AValidRunSendsEveryItemsLineAsItsRegisterAndWritesOk) {
  const char* ipVar = std::getenv("BX_SIM_IP");  // another address for each code page run
  const std::string ip = ipVar ? ipVar : "127.0.5.100";
  SimServer sim;
  std::string error;
  ASSERT_TRUE(sim.Start({ip + ":3000"}, &error)) << error;
  TempDir dir;
  // Master address 3 and group 12 are the values built into the expected registers, as 03 and 12.
  ASSERT_TRUE(WriteFileBytes(dir.File(L"brontelixScales.ini"), Config(1) + Section("scale01", ip, 3, 12)));
  ASSERT_TRUE(WriteFileBytes(dir.File(L"brontelixItems.txt"), ItemsFile({kCheese, kApples})));
  EXPECT_EQ(RunIn(dir), "OK");
  EXPECT_EQ(ReadFileBytes(dir.File(L"brontelixResults.txt")), "OK\r\n");

  if (const char* acp = std::getenv("BX_EXPECT_ACP")) {
    // Guards against a run that silently tests another code page than intended: with the variable
    // set to 936, a process on 1252 stops here.
    ASSERT_EQ(GetACP(), static_cast<UINT>(std::atoi(acp))) << "the run meant for this code page";
  }
  // The code page of the process picks the layout: 936 and 950 get the L2 register, the others the
  // AG one.
  const bool l2 = GetACP() == 936 || GetACP() == 950;
  std::vector<std::string> got = sim.Accepted(0);
  // Fatal, because the two lines below index the vector.
  ASSERT_EQ(got.size(), 2u) << "code page " << GetACP();
  EXPECT_EQ(got[0], CheeseRegister(l2)) << "code page " << GetACP();
  EXPECT_EQ(got[1], ApplesRegister(l2)) << "code page " << GetACP();
  // Both registers travel over a single connection.
  EXPECT_EQ(sim.Connections(0), 1);
}

TEST_F(DataSendE2E, AMissingScaleSectionGivesAScaleWithoutAddressThatFails) {
  SimServer sim;
  std::string error;
  ASSERT_TRUE(sim.Start({"127.0.5.3:3000", "127.0.5.4:3000"}, &error)) << error;
  TempDir dir;
  // Three scales are configured but only sections 01 and 03 exist, so the gap lies between two
  // working scales.
  ASSERT_TRUE(WriteFileBytes(dir.File(L"brontelixScales.ini"), Config(3) + Section("scale01", "127.0.5.3", 1, 2) +
                                                                   Section("scale03", "127.0.5.4", 3, 12)));
  ASSERT_TRUE(WriteFileBytes(dir.File(L"brontelixItems.txt"), ItemsFile({kCheese})));
  // The second scale fails with its empty address: it is named by its position.
  EXPECT_EQ(RunIn(dir), "#2");
  EXPECT_EQ(ReadFileBytes(dir.File(L"brontelixResults.txt")), "#2\r\n");
  ASSERT_EQ(sim.Accepted(0).size(), 1u);
  // Master address 1 and group 2, each padded to two digits. This check and the next expect the AG
  // layout, so they hold only where the code page is neither 936 nor 950.
  EXPECT_EQ(sim.Accepted(0)[0].substr(0, 6), "01AG02");
  ASSERT_EQ(sim.Accepted(1).size(), 1u);
  // The third scale keeps its own master address and group: the missing section does not shift the
  // ones after it.
  EXPECT_EQ(sim.Accepted(1)[0], CheeseRegister(false));
}

TEST_F(DataSendE2E, OnlyTheConfiguredNumberOfSectionsIsRead) {
  SimServer sim;
  std::string error;
  ASSERT_TRUE(sim.Start({"127.0.5.5:3000", "127.0.5.6:3000", "127.0.5.7:3000", "127.0.5.8:3000", "127.0.5.9:3000"},
                        &error))
      << error;
  std::string ini = Config(4);
  for (int n = 1; n <= 5; ++n) ini += Section("scale0" + std::to_string(n), "127.0.5." + std::to_string(4 + n));
  TempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir.File(L"brontelixScales.ini"), ini));
  ASSERT_TRUE(WriteFileBytes(dir.File(L"brontelixItems.txt"), ItemsFile({kCheese, kApples})));
  EXPECT_EQ(RunIn(dir), "OK");
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(sim.Accepted(i).size(), 2u) << "scale0" << i + 1;
  EXPECT_EQ(sim.Connections(4), 0) << "scale05 lies beyond scales=4";
}

TEST_F(DataSendE2E, SectionNumbersHaveAtLeastTwoDigits) {
  SimServer sim;
  std::string error;
  // scale10, scale100, and two look-alikes that no number reads.
  ASSERT_TRUE(sim.Start({"127.0.5.10:3000", "127.0.5.11:3000", "127.0.5.12:3000", "127.0.5.13:3000"}, &error))
      << error;
  TempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir.File(L"brontelixScales.ini"),
                             Config(100) + Section("scale10", "127.0.5.10") + Section("scale100", "127.0.5.11") +
                                 Section("scale1", "127.0.5.12") + Section("scale010", "127.0.5.13")));
  ASSERT_TRUE(WriteFileBytes(dir.File(L"brontelixItems.txt"), ItemsFile({kCheese})));
  // The 98 scales without a section fail at once with empty addresses, each named by its
  // position, in the order they finished: #1 to #100 without #10 and #100.
  std::string result = RunIn(dir);
  // Compared as a set, since the order of finishing differs from run to run.
  const std::set<std::string> names = ResultNames(result);
  std::set<std::string> expected;
  // Stops at 99 because scale100 has a section and succeeds; leaving out 10 as well gives 98
  // names.
  for (int n = 1; n <= 99; ++n)
    if (n != 10) expected.insert("#" + std::to_string(n));
  EXPECT_EQ(names, expected) << result;
  EXPECT_EQ(sim.Accepted(0).size(), 1u) << "scale10";
  EXPECT_EQ(sim.Accepted(1).size(), 1u) << "scale100";
  EXPECT_EQ(sim.Connections(2), 0) << "scale1 is not scale01";
  EXPECT_EQ(sim.Connections(3), 0) << "scale010 is not scale10";
}

TEST_F(DataSendE2E, AFailingScaleIsListedInTheResultAndTheResultsFile) {
  SimServer sim;
  std::string error;
  ASSERT_TRUE(sim.Start({"127.0.5.14:3000"}, &error)) << error;
  TempDir dir;
  // 127.0.5.15 is not listened on.
  ASSERT_TRUE(WriteFileBytes(dir.File(L"brontelixScales.ini"),
                             Config(2) + Section("scale01", "127.0.5.14") + Section("scale02", "127.0.5.15")));
  ASSERT_TRUE(WriteFileBytes(dir.File(L"brontelixItems.txt"), ItemsFile({kCheese})));
  // A scale with an address is reported by that address; the position form with # is for one
  // without.
  EXPECT_EQ(RunIn(dir), "127.0.5.15");
  EXPECT_EQ(ReadFileBytes(dir.File(L"brontelixResults.txt")), "127.0.5.15\r\n");
  // The failure of one scale does not keep the other from getting its register.
  EXPECT_EQ(sim.Accepted(0).size(), 1u);
}

TEST_F(DataSendE2E, AResultsFileThatCannotBeWrittenLeavesTheReturnedText) {
  SimServer sim;
  std::string error;
  ASSERT_TRUE(sim.Start({"127.0.5.16:3000"}, &error)) << error;
  TempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir.File(L"brontelixScales.ini"), Config(1) + Section("scale01", "127.0.5.16")));
  ASSERT_TRUE(WriteFileBytes(dir.File(L"brontelixItems.txt"), ItemsFile({kCheese})));
  // A folder of the same name occupies the path, so no file can be opened there for writing.
  ASSERT_TRUE(CreateDirectoryW(dir.File(L"brontelixResults.txt").c_str(), nullptr));
  EXPECT_EQ(RunIn(dir), "OK");
  const DWORD attributes = GetFileAttributesW(dir.File(L"brontelixResults.txt").c_str());
  // Needed beside the next check: INVALID_FILE_ATTRIBUTES has every bit set, so a missing path
  // would pass the directory test too.
  EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY) << "still the folder";
  EXPECT_EQ(sim.Accepted(0).size(), 1u);
}

TEST_F(DataSendE2E, ShowWindowAndCloseTimeReachTheBatch) {
  SimServer sim;
  std::string error;
  ASSERT_TRUE(sim.Start({"127.0.5.17:3000"}, &error)) << error;
  for (int showWindow : {0, 1}) {
    SCOPED_TRACE("showWindow=" + std::to_string(showWindow));
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.File(L"brontelixScales.ini"),
                               Config(1, showWindow, 2) + Section("scale01", "127.0.5.17")));
    ASSERT_TRUE(WriteFileBytes(dir.File(L"brontelixItems.txt"), ItemsFile({kCheese})));
    // Atomic, because the test thread and the watcher both use these flags. The fatal checks come
    // before the thread starts: returning with it unjoined would end the process.
    std::atomic<bool> running{true};
    std::atomic<bool> windowSeen{false};
    // DataSend blocks the calling thread until the batch is over, so the window has to be looked
    // for from a second one, every 20 ms.
    std::thread watcher([&] {
      while (running) {
        if (OwnProgressWindowShown()) windowSeen = true;
        Sleep(20);
      }
    });
    const DWORD start = GetTickCount();
    EXPECT_EQ(RunIn(dir), "OK");
    // Unsigned subtraction stays right even if the tick count wraps to zero in between.
    const DWORD elapsed = GetTickCount() - start;
    // Has to come before the join, or the watcher would loop forever.
    running = false;
    watcher.join();
    EXPECT_EQ(windowSeen.load(), showWindow == 1);
    // closeTime=2 keeps a shown window for two seconds after the send.
    if (showWindow) {
      // Half a second below the configured two, as slack for coarse timing.
      EXPECT_GE(elapsed, 1500u);
    }
  }
  // The server lives across both rounds, so its count adds up to one connection for each.
  EXPECT_EQ(sim.Connections(0), 2) << "one batch a call";
}

}  // namespace
