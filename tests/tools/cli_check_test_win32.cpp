// brontelix check, encode and send as scripts run them, against simulated scales: mistaken files
// are refused with a line naming the file and line, and nothing reaches a scale; one list of
// items saved in any common encoding reaches the scale byte for byte the same; a results file
// that cannot be written is exit status 3. Addresses 127.0.21.1 to 127.0.21.19.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scalesim/sim_server.h"
#include "tests/support/output_lines.h"
#include "tests/support/scales_ini.h"
#include "tests/support/sim_start.h"
#include "tests/support/test_support_win32.h"
#include "tests/support/utf16_bytes.h"

namespace {

// The address of this run: the run under a Chinese code page takes another one.
std::string Ip() { return SimIp("127.0.21.1"); }

// Little-endian with the FF FE mark. Most items files here are written this way, so a refusal
// comes from the content of a line and not from guessing its encoding.
std::string Utf16Marked(const std::wstring& text) { return Utf16Bytes(text, false, true); }

// A register without the places the send stamps with the scale's master address and group.
std::string Unstamped(std::string reg) {
  // A register too short to hold both stamps comes back unchanged, since replace throws when its
  // start lies past the end of the string.
  if (reg.size() < 6) return reg;
  // Places 0-1 and 4-5 become dots, while 2-3, where the tests look for "L2", stay readable. The
  // length is kept, so no later column moves.
  return reg.replace(0, 2, "..").replace(4, 2, "..");
}

// Eleven values, the full count of a line, with no mistake in them. It is an array and not a
// std::wstring, so one side of a + must be wrapped in std::wstring before another literal can be
// joined to it.
const wchar_t kGoodLine[] = L"1001,1,18.95,Queso manchego,0,250,01/02/2025,0,0,0,Oveja\r\n";

// Gives each test its own data folder and one simulated scale. The program starts in the root
// folder and finds its data only through --dir. Members are destroyed in reverse order, so the
// simulator stops before the folder is removed.
struct Cli : ::testing::Test {
  TempDir root;
  SimServer sim;
  std::wstring folder;

  void SetUp() override {
    std::string error;
    ASSERT_TRUE(sim.Start({Ip() + ":3000"}, &error)) << error;
    // The trailing backslash lets Write append a file name directly; Run takes it off again for
    // the command line.
    folder = root.Path() + L"data\\";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  }

  // Replaces both input files, byte for byte as given, so the caller chooses the encoding. A
  // failed ASSERT here leaves only this helper: the test is marked failed but its body runs on.
  void Write(const std::string& config, const std::string& items) {
    ASSERT_TRUE(WriteFileBytes(folder + L"brontelixScales.ini", config));
    ASSERT_TRUE(WriteFileBytes(folder + L"brontelixItems.txt", items));
  }

  // The folder loses its trailing backslash because a backslash before the closing quote is read
  // as an escaped quote: --dir "C:\t\data\" would swallow the quote and whatever follows it.
  ProcessResult Run(const std::wstring& args) {
    return RunProcess(L"\"" + BinDir() + L"brontelix.exe\" " + args + L" --dir \"" +
                          Unslashed(folder) + L"\"",
                      root.Path());
  }
};

// One pair of input files with a single mistake, and the text that must name it. The same text is
// looked for in the output of check and in the error output of send.
struct Mistake {
  const char* what;
  std::string config;  // "{IP}" stands for the scale's address
  std::string items;
  std::string line;    // a part of the problem line
};

TEST_F(Cli, MistakenFilesAreRefusedWithTheirFileAndLine) {
  const Mistake rows[] = {
      {"a price with a comma", OneScaleIni("{IP}"),
       Utf16Marked(kGoodLine + std::wstring(L"1002,1,12,50,Pan,0,0,01/02/2025,0,0,0,x\r\n")),
       "brontelixItems.txt:2: error: 12 values, at most 11 are read: a comma inside a value, such as 12,50, splits it"},
      {"letters in a number column", OneScaleIni("{IP}"), Utf16Marked(L"1001,1,1.5,Pan,0,25O,01/02/2025,0,0,0,x\r\n"),
       "brontelixItems.txt:1: error: number4 '25O' is not a number"},
      {"an ISO date", OneScaleIni("{IP}"), Utf16Marked(L"1001,1,1.5,Pan,0,0,2025-02-01,0,0,0,x\r\n"),
       "brontelixItems.txt:1: error: date '2025-02-01' is none of"},
      {"a code of 30 digits", OneScaleIni("{IP}"),
       Utf16Marked(L"123456789012345678901234567890,1,1.5,Pan,0,0,1/2/25,0,0,0,x\r\n"),
       "brontelixItems.txt:1: error: code '123456789012345678901234567890' does not fit"},
      {"a line of commas at the end", OneScaleIni("{IP}"), Utf16Marked(kGoodLine + std::wstring(L",,")),
       "brontelixItems.txt:2: error: a line without any value"},
      {"broken UTF-8", OneScaleIni("{IP}"), "\xEF\xBB\xBF" "1001,1,1.5,Jam\xC3n,0,0,1/2/25,0,0,0,x\r\n",
       "brontelixItems.txt:1: error: holds bytes that are no character in UTF-8"},
      {"MasterAddress=250", "[config]\r\nscales=1\r\n[scale01]\r\nIpAddress={IP}\r\nMasterAddress=250\r\n",
       Utf16Marked(kGoodLine), "brontelixScales.ini:[scale01] MasterAddress: error: 250 is outside 0-99"},
      {"an address with a comment", "[config]\r\nscales=1\r\n[scale01]\r\nIpAddress={IP} ; deli\r\n",
       Utf16Marked(kGoodLine), "brontelixScales.ini:[scale01] IpAddress: error: '{IP} ; deli' is not a dotted IPv4"},
      {"a port out of range", OneScaleIni("{IP}", "TxPort=70000\r\n"), Utf16Marked(kGoodLine),
       "brontelixScales.ini:[scale01] TxPort: error: 70000 is outside 1-65535"},
      {"scales not a number", "[config]\r\nscales=one\r\n[scale01]\r\nIpAddress={IP}\r\n", Utf16Marked(kGoodLine),
       "brontelixScales.ini:[config] scales: error: 'one' is not a number"},
      {"a section missing", "[config]\r\nscales=2\r\n[scale01]\r\nIpAddress={IP}\r\n", Utf16Marked(kGoodLine),
       "brontelixScales.ini:[scale02]: error: the section is missing"},
  };
  for (const Mistake& row : rows) {
    SCOPED_TRACE(row.what);
    // The rows are const, so the address is filled in on copies. The wanted line needs it too,
    // because a message can quote the bad value, as for '{IP} ; deli'.
    std::string config = row.config, line = row.line;
    // Searches from the start again after each replacement, which ends because the address does
    // not itself contain "{IP}".
    for (std::string* s : {&config, &line})
      for (std::size_t at; (at = s->find("{IP}")) != std::string::npos;) s->replace(at, 4, Ip());
    Write(config, row.items);
    const ProcessResult check = Run(L"check");
    SCOPED_TRACE("check:\n" + check.out + check.err);
    EXPECT_EQ(check.exitCode, 2u);
    EXPECT_TRUE(Contains(check.out, line + "")) << "wanted: " << line;
    EXPECT_TRUE(Contains(check.out, "\r\n")) << "Windows line ends";

    // The same files again through send: the problem line now belongs on standard error, and
    // standard output must stay empty, where check printed its findings.
    const ProcessResult send = Run(L"send");
    SCOPED_TRACE("send:\n" + send.out + send.err);
    EXPECT_EQ(send.exitCode, 2u);
    EXPECT_EQ(send.out, "");
    EXPECT_TRUE(Contains(send.err, line)) << "wanted: " << line;
    EXPECT_TRUE(Contains(send.err, "nothing sent"));
    // The simulator serves all rows of this test, so a zero here also covers the rows before this
    // one.
    EXPECT_EQ(sim.Connections(0), 0) << "nothing reaches the scale";
    EXPECT_EQ(GetFileAttributesW((folder + L"brontelixResults.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  }
  // --force sends all the same: the line after the bad one still arrives.
  Write(OneScaleIni(Ip()), Utf16Marked(std::wstring(L"1002,1,2025-02-01\r\n") + kGoodLine));
  // The bad line comes first on purpose, so that a send which stopped at the first error would
  // lose the good one. Two registers are expected: the bad line is sent as well, not left out.
  const ProcessResult forced = Run(L"send --force");
  EXPECT_EQ(forced.exitCode, 0u) << forced.out << forced.err;
  EXPECT_TRUE(Contains(forced.err, "brontelixItems.txt:1: error:")) << forced.err;
  EXPECT_EQ(sim.Accepted(0).size(), 2u);
}

TEST_F(Cli, WarningsAreToldAndDoNotStopTheSend) {
  // Three warnings are built in: the ';' in Model, a second item line with 8 of its 11 values, and
  // a name of 26 characters. The empty line at the end must add neither an item nor a warning.
  Write(OneScaleIni(Ip(), "Model=Deli ; the counter\r\n"),
        Utf16Marked(std::wstring(kGoodLine) + L"1002,1,2.5,Pan de pueblo con semillas,0,0,1/2/25,0\r\n\r\n"));
  const ProcessResult check = Run(L"check");
  EXPECT_EQ(check.exitCode, 0u) << check.out;
  for (const char* part : {"brontelixScales.ini:[scale01] Model: warning: the value 'Deli ; the counter' holds ';'",
                           "brontelixItems.txt:2: warning: 8 values of 11: number9, digitC go as 0; text go empty",
                           "brontelixItems.txt:2: warning: name 'Pan de pueblo con semillas' has 26 characters",
                           "2 items for 1 scales", "0 errors, 3 warnings"})
    EXPECT_TRUE(Contains(check.out, part)) << part << "\n" << check.out;
  const ProcessResult send = Run(L"send");
  EXPECT_EQ(send.exitCode, 0u) << send.err;
  // Takes the first line with its line end. Without any '\n', npos + 1 wraps to 0 and the
  // comparison fails on an empty string instead of throwing.
  EXPECT_EQ(send.out.substr(0, send.out.find('\n') + 1), "OK\r\n");  // then a line per scale
  EXPECT_TRUE(Contains(send.err, "Model: warning:")) << send.err;
  EXPECT_EQ(sim.Accepted(0).size(), 2u) << "the blank last line sends nothing";
}

TEST_F(Cli, EveryEncodingReachesTheScaleTheSame) {
  // Prices that a truncating rule would send a cent low.
  const std::wstring text =
      L"1001,1,1.15,Jam\u00F3n ib\u00E9rico,0,250,01/02/2025,0,0,0,Bellota\r\n"
      L"1002,1,19.99,Caf\u00E9 molido,1,100,15.03.25,0,0,0,Natural\r\n"
      L"1003,2,0.29,\u82F9\u679C,0,1000,20.01.25,1,0,0,\u5BCC\u58EB\r\n"
      L"\r\n";
  // The first call only measures, the second one fills. The length is passed explicitly, so no
  // terminating null is counted or written into the file's bytes.
  std::string utf8(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                                                nullptr, 0, nullptr, nullptr)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &utf8[0],
                      static_cast<int>(utf8.size()), nullptr, nullptr);
  const struct {
    const char* what;
    std::string bytes;
  } files[] = {
      {"UTF-16 LE with its mark", Utf16Bytes(text, false, true)},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8},
      {"UTF-8 without mark", utf8},
      {"UTF-16 BE", Utf16Bytes(text, true, true)},
      {"UTF-16 LE without mark", Utf16Bytes(text, false, false)},
  };
  // The registers of the first encoding, checked in detail once; the other encodings are then
  // compared with them.
  std::vector<std::string> first;
  for (const auto& f : files) {
    SCOPED_TRACE(f.what);
    Write(OneScaleIni(Ip()), f.bytes);
    // Accepted keeps growing over the runs, so each pass looks only at what came after this count:
    // 0, then 3, then 6. The blank fourth line of the text sends nothing.
    const std::size_t before = sim.Accepted(0).size();
    const ProcessResult send = Run(L"send");
    ASSERT_EQ(send.exitCode, 0u) << send.out << send.err;
    const std::vector<std::string> all = sim.Accepted(0);
    ASSERT_EQ(all.size(), before + 3);
    const std::vector<std::string> got(all.begin() + static_cast<long>(before), all.end());
    if (first.empty()) {
      first = got;
      // The prices exact to the cent in either layout.
      const bool l2 = got[0].compare(2, 2, "L2") == 0;
      // Where the price stands: 8 digits from place 88 in the L2 layout, 7 digits from place 14 in
      // the other.
      const std::size_t at = l2 ? 88 : 14, width = l2 ? 8 : 7;
      // The price is in cents, filled with zeros on the left: 1.15 is 00000115 in 8 places. As a
      // double, 0.29 * 100 is just below 29, so cutting instead of rounding would give 28 further
      // down.
      EXPECT_EQ(got[0].substr(at, width), std::string(width - 3, '0') + "115");
      EXPECT_EQ(got[1].substr(at, width), std::string(width - 4, '0') + "1999");
      EXPECT_EQ(got[2].substr(at, width), std::string(width - 2, '0') + "29");
      // encode prints the same registers, before the stamps of master address and group.
      const ProcessResult encode = Run(L"encode");
      ASSERT_EQ(encode.exitCode, 0u) << encode.err;
      std::vector<std::string> encoded;
      // Cuts the output at each CRLF, and end + 2 steps over both characters. Text after the last
      // CRLF would not be counted as a register.
      for (std::size_t at = 0, end; (end = encode.out.find("\r\n", at)) != std::string::npos; at = end + 2)
        encoded.push_back(Unstamped(encode.out.substr(at, end - at)));
      std::vector<std::string> sent;
      for (const std::string& reg : got) sent.push_back(Unstamped(reg));
      EXPECT_EQ(encoded, sent);
    } else {
      // Compared with the stamps left in, since the scale's settings are the same in each pass.
      EXPECT_EQ(got, first);
    }
  }
}

TEST_F(Cli, AResultsFileThatCannotBeWrittenIsExitStatusThree) {
  Write(OneScaleIni(Ip()), Utf16Marked(kGoodLine));
  // A folder that already has the name of the results file makes it impossible to create or open
  // that file for writing, whatever rights the account has.
  ASSERT_TRUE(CreateDirectoryW((folder + L"brontelixResults.txt").c_str(), nullptr));
  const ProcessResult send = Run(L"send");
  EXPECT_EQ(send.exitCode, 3u);
  EXPECT_EQ(send.out.substr(0, send.out.find('\n') + 1), "OK\r\n");  // then a line per scale
  EXPECT_TRUE(Contains(send.err, "brontelixResults.txt does not hold the result text")) << send.err;
  EXPECT_EQ(sim.Accepted(0).size(), 1u) << "the scale was sent to";
}

}  // namespace
