// The brontelix command-line tool run as a child process, as scripts run it: its exit status, what
// it prints, which DLLs it binds, and that it really sent (or did not). Addresses 127.0.5.130 to
// 127.0.5.139.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scalesim/sim_server.h"
#include "tests/support/output_lines.h"
#include "tests/support/scales_ini.h"
#include "tests/support/test_support_win32.h"
#include "tests/support/utf16_bytes.h"

namespace {

std::string Section(const std::string& name, const std::string& ip) {
  return ScaleSection(name, ip, "RxPort=3000\r\nTxPort=3001\r\n");
}

std::string ItemsFile() {
  return Utf16Bytes(L"1001,1,12.50,Queso manchego curado,0,0,01/02/2024,0,0,0,curado\r\n", false, true);
}

// Where the tool lives.
enum class App {
  Bin,         // build/win32/bin: brontelix.exe, Brontelix.dll, wirox.dll
  NoLink,      // brontelix.exe and Brontelix.dll only
  NoLibrary,   // brontelix.exe only
};

// Where the tool runs and what it reads.
enum class Data { Ok, Failing, WithoutAddress, Empty, None };

struct Row {
  const char* what;
  App app;
  std::wstring args;  // "{DIR}" stands for the data folder, "{DIR\}" for it with a final "\"
  Data data;          // also the current folder when args name none
  DWORD exitCode;
  std::string out;        // the first line of the standard output, the result text; "*" for any
  std::string errHas;     // a part of the standard error output; empty for none
  bool sends;             // the scale at 127.0.5.130 is contacted
};

struct Cli : ::testing::Test {
  TempDir root;
  SimServer sim;
  std::wstring bin = BinDir();

  std::wstring AppFolder(App app) {
    if (app == App::Bin) return bin;
    std::wstring folder = root.Path() + (app == App::NoLink ? L"nolink\\" : L"nolibrary\\");
    if (GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES) {
      EXPECT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
      EXPECT_TRUE(CopyFromBin(L"brontelix.exe", folder));
      if (app == App::NoLink) {
        EXPECT_TRUE(CopyFromBin(L"Brontelix.dll", folder));
      }
    }
    return folder;
  }

  // The data folders, one each; the first has blanks in its name (Wine under LC_ALL=C has no file names outside ASCII).
  std::wstring DataFolder(Data data) {
    static const wchar_t* const names[] = {L"datos del local\\", L"failing\\", L"noaddress\\", L"empty\\",
                                           L"none\\"};
    return root.Path() + names[static_cast<int>(data)];
  }

  void SetUp() override {
    std::string error;
    ASSERT_TRUE(sim.Start({"127.0.5.130:3000", "127.0.5.131:3000", "127.0.5.133:3000"}, &error)) << error;
    for (Data d : {Data::Ok, Data::Failing, Data::WithoutAddress, Data::Empty})
      ASSERT_TRUE(CreateDirectoryW(DataFolder(d).c_str(), nullptr)) << Narrow(DataFolder(d)) << " error " << GetLastError();
    ASSERT_TRUE(WriteFileBytes(DataFolder(Data::Ok) + L"brontelixScales.ini", ConfigSection(1) + Section("scale01", "127.0.5.130")));
    ASSERT_TRUE(WriteFileBytes(DataFolder(Data::Ok) + L"brontelixItems.txt", ItemsFile()));
    // 127.0.5.132 is not listened on.
    ASSERT_TRUE(WriteFileBytes(DataFolder(Data::Failing) + L"brontelixScales.ini",
                               ConfigSection(2) + Section("scale01", "127.0.5.131") + Section("scale02", "127.0.5.132")));
    ASSERT_TRUE(WriteFileBytes(DataFolder(Data::Failing) + L"brontelixItems.txt", ItemsFile()));
    ASSERT_TRUE(WriteFileBytes(DataFolder(Data::WithoutAddress) + L"brontelixScales.ini",
                               ConfigSection(2) + Section("scale01", "127.0.5.133")));
    ASSERT_TRUE(WriteFileBytes(DataFolder(Data::WithoutAddress) + L"brontelixItems.txt", ItemsFile()));
  }

  void Check(const Row& row) {
    SCOPED_TRACE(row.what);
    std::wstring args = row.args;
    const std::wstring dir = DataFolder(row.data);
    for (std::size_t at; (at = args.find(L"{DIR\\}")) != std::wstring::npos;) args.replace(at, 6, dir);
    const std::wstring bare = Unslashed(dir);
    for (std::size_t at; (at = args.find(L"{DIR}")) != std::wstring::npos;) args.replace(at, 5, bare);
    const std::wstring line = L"\"" + AppFolder(row.app) + L"brontelix.exe\"" + (args.empty() ? L"" : L" " + args);
    const std::wstring cwd = row.data == Data::None ? root.Path() : dir;
    const int before = sim.Connections(0);
    const ProcessResult r = RunProcess(line, cwd);
    SCOPED_TRACE("command line: " + Narrow(line) + "\nstdout: " + r.out + "\nstderr: " + r.err);
    EXPECT_EQ(r.exitCode, row.exitCode);
    if (row.out != "*") {
      // The per-scale lines after it are cli_report_test's.
      EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1), row.out);
    }
    if (!row.errHas.empty()) {
      EXPECT_TRUE(Contains(r.err, row.errHas)) << "wanted in stderr: " << row.errHas;
    }
    EXPECT_EQ(sim.Connections(0) - before, row.sends ? 1 : 0);
  }
};

TEST_F(Cli, HelpAndMistakes) {
  const Row rows[] = {
      {"help", App::Bin, L"--help", Data::None, 0, "*", "", false},
      {"help of send", App::Bin, L"send --help", Data::None, 0, "*", "", false},
      {"no command", App::Bin, L"", Data::None, 2, "", "usage: brontelix send [--dir DIR] [--force]", false},
      {"unknown command", App::Bin, L"frobnicate", Data::None, 2, "", "unknown command 'frobnicate'", false},
      {"--dir without folder", App::Bin, L"send --dir", Data::None, 2, "", "--dir wants a folder", false},
      {"unexpected argument", App::Bin, L"send --verbose", Data::None, 2, "", "unexpected argument '--verbose'", false},
      {"--dir twice", App::Bin, L"send --dir \"{DIR}\" --dir \"{DIR}\"", Data::Ok, 2, "", "--dir given twice", false},
      {"missing folder", App::Bin, L"send --dir \"{DIR}nowhere\"", Data::Ok, 2, "", "cannot open the folder", false},
  };
  for (const Row& row : rows) Check(row);

  const ProcessResult help = RunProcess(L"\"" + bin + L"brontelix.exe\" --help", root.Path());
  for (const char* part : {"brontelixScales.ini", "brontelixItems.txt", "brontelixResults.txt", "[config]",
                           "IpAddress=", "code,section,price,name", "No wirox.dll", "UTF-16",
                           "brontelix check", "brontelix encode", "--force"})
    EXPECT_TRUE(Contains(help.out, part)) << part << "\n" << help.out;
  EXPECT_TRUE(Contains(help.out, "\r\n")) << "Windows line ends";
}

TEST_F(Cli, SendExitsWithTheOutcome) {
  const Row rows[] = {
      {"every scale took the items", App::Bin, L"send --dir \"{DIR}\"", Data::Ok, 0, "OK\r\n", "", true},
      // As a batch file writes it with "%~dp0": the final backslash escapes the quote.
      {"a folder with its final backslash", App::Bin, L"send --dir \"{DIR\\}\"", Data::Ok, 0, "OK\r\n", "", true},
      {"--dir=", App::Bin, L"send \"--dir={DIR}\"", Data::Ok, 0, "OK\r\n", "", true},
      {"the current folder", App::Bin, L"send", Data::Ok, 0, "OK\r\n", "", true},
      {"a scale failed", App::Bin, L"send --dir \"{DIR}\"", Data::Failing, 1, "127.0.5.132\r\n", "", false},
      // scale02 has no section: the check refuses; sent anyway, it fails and is named by its
      // position.
      {"a scale without address", App::Bin, L"send --dir \"{DIR}\"", Data::WithoutAddress, 2, "",
       "[scale02]: error: the section is missing", false},
      {"a scale without address, forced", App::Bin, L"send --force --dir \"{DIR}\"", Data::WithoutAddress, 1,
       "#2\r\n", "[scale02]: error: the section is missing", false},
      {"an empty folder", App::Bin, L"send --dir \"{DIR}\"", Data::Empty, 2, "",
       "brontelixScales.ini: error: there is no such file", false},
      {"an empty folder, forced", App::Bin, L"send --force --dir \"{DIR}\"", Data::Empty, 2, "\r\n",
       "nothing sent: there is no brontelixScales.ini", false},
      {"no wirox.dll", App::NoLink, L"send --dir \"{DIR}\"", Data::Ok, 2, "No wirox.dll\r\n", "wirox.dll", false},
  };
  for (const Row& row : rows) Check(row);
  EXPECT_EQ(ReadFileBytes(DataFolder(Data::Ok) + L"brontelixResults.txt"), "No wirox.dll\r\n");
  EXPECT_EQ(ReadFileBytes(DataFolder(Data::Failing) + L"brontelixResults.txt"), "127.0.5.132\r\n");
  EXPECT_EQ(sim.Accepted(1).size(), 1u);
  EXPECT_EQ(sim.Accepted(2).size(), 1u) << "the scale with an address still got its items";
}

TEST_F(Cli, DllsPlantedInTheDataFolderAreNeverLoaded) {
  // Real copies, so that binding either one would make the send work.
  ASSERT_TRUE(CopyFromBin(L"Brontelix.dll", DataFolder(Data::Ok)));
  const Row library = {"Brontelix.dll only in the data folder", App::NoLibrary, L"send", Data::Ok, 2, "",
                       "cannot load", false};
  Check(library);
  ASSERT_TRUE(DeleteFileW((DataFolder(Data::Ok) + L"Brontelix.dll").c_str()));
  ASSERT_TRUE(CopyFromBin(L"wirox.dll", DataFolder(Data::Ok)));
  const Row link = {"wirox.dll only in the data folder", App::NoLink, L"send", Data::Ok, 2, "No wirox.dll\r\n",
                    "wirox.dll", false};
  Check(link);
}

}  // namespace
