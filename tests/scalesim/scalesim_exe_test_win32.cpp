// scalesim.exe as a Windows user runs it: two scales, one with a fault, "ready" once they listen,
// the record files, and a clean stop on Ctrl+C in its console (and on Ctrl+Break); the command
// after "--" with its exit status. Addresses 127.0.22.30 to 127.0.22.39.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "scalesim/record_file.h"
#include "tests/support/test_support_win32.h"
#include "wirox/wire_protocol.h"

namespace {

// scalesim.exe in a console of its own, its standard output on a pipe. Ended at destruction if
// it is still running, so a failing test leaves nothing behind.
class SimProgram {
 public:
  SimProgram(const std::wstring& args, DWORD flags) {
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE write = nullptr;
    CreatePipe(&read_, &write, &sa, 0);
    SetHandleInformation(read_, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = write;
    si.hStdError = write;
    std::wstring line = L"\"" + BinDir() + L"scalesim.exe\" " + args;
    PROCESS_INFORMATION pi{};
    if (CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, flags, nullptr, nullptr, &si, &pi)) {
      CloseHandle(pi.hThread);
      process_ = pi.hProcess;
      pid_ = pi.dwProcessId;
    }
    CloseHandle(write);
  }
  ~SimProgram() {
    if (process_) {
      if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) TerminateProcess(process_, 99);
      CloseHandle(process_);
    }
    CloseHandle(read_);
  }
  bool Started() const { return process_ != nullptr; }
  DWORD Pid() const { return pid_; }

  std::string ReadLine() {
    std::string line;
    char c;
    DWORD got = 0;
    while (ReadFile(read_, &c, 1, &got, nullptr) && got == 1 && c != '\n')
      if (c != '\r') line += c;
    return line;
  }
  std::string ReadAll() {
    std::string text;
    char buffer[1024];
    DWORD got = 0;
    while (ReadFile(read_, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    return text;
  }
  // The exit code, or -1 when it is still running after `ms`.
  long Wait(DWORD ms) {
    if (WaitForSingleObject(process_, ms) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return static_cast<long>(code);
  }

 private:
  HANDLE process_ = nullptr;
  DWORD pid_ = 0;
  HANDLE read_ = nullptr;
};

// One Store request over a connection of its own: the kind of the answer, or 0 for none.
char StoreOnce(const char* ip, const std::string& data) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(3000);
  inet_pton(AF_INET, ip, &address.sin_addr);
  char kind = 0;
  if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    DWORD timeout = 5000;
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    const std::string frame = WireMakeFrame(kWireStore, 1, data.data(), data.size());
    std::string in;
    char buffer[64];
    WireHeader header;
    if (send(s, frame.data(), static_cast<int>(frame.size()), 0) == static_cast<int>(frame.size())) {
      for (int n; (n = recv(s, buffer, sizeof buffer, 0)) > 0;) {
        in.append(buffer, n);
        if (WireParseFrame(reinterpret_cast<const unsigned char*>(in.data()), in.size(), &header) ==
            WireParse::Complete) {
          kind = static_cast<char>(header.kind);
          break;
        }
      }
    }
  }
  closesocket(s);
  return kind;
}

// A console event goes to processes of the sender's console: the test joins scalesim's for the
// moment, deaf to Ctrl+C itself. Ctrl+C goes to every process there, Ctrl+Break to one group.
bool ConsoleEventInConsoleOf(DWORD pid, DWORD event, DWORD group) {
  FreeConsole();
  if (!AttachConsole(pid)) return false;
  SetConsoleCtrlHandler(nullptr, TRUE);
  const bool sent = GenerateConsoleCtrlEvent(event, group) != 0;
  Sleep(200);  // the event is delivered on a thread of each process: let ours pass first
  FreeConsole();
  SetConsoleCtrlHandler(nullptr, FALSE);
  return sent;
}

// Closes scalesim's console window, as a user clicking its close box does.
bool CloseConsoleOf(DWORD pid) {
  FreeConsole();
  if (!AttachConsole(pid)) return false;
  HWND window = GetConsoleWindow();
  FreeConsole();
  return window && PostMessageW(window, WM_CLOSE, 0, 0);
}

struct ScalesimExe : ::testing::Test {
  void SetUp() override {
    WSADATA wsa;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &wsa), 0);
  }
  void TearDown() override { WSACleanup(); }
};

TEST_F(ScalesimExe, ServesTwoScalesRecordsAndStopsCleanly) {
  const struct {
    const char* name;
    DWORD flags;
    bool ctrlC;  // else its console is closed
  } cases[] = {
      {"Ctrl+C", CREATE_NEW_CONSOLE, true},
      {"closing the console", CREATE_NEW_CONSOLE, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir records;
    const std::wstring dir = Unslashed(records.Path());
    SimProgram sim(L"--scale 127.0.22.31:3000 --scale 127.0.22.32:3000:nak=1 --record \"" + dir + L"\"",
                   c.flags);
    ASSERT_TRUE(sim.Started());
    ASSERT_EQ(sim.ReadLine(), "ready");
    const std::string a(130, 'a'), b(130, 'b');
    EXPECT_EQ(StoreOnce("127.0.22.31", a), kWireAccepted);
    EXPECT_EQ(StoreOnce("127.0.22.32", b), kWireRefused);  // nak=1: the first attempt
    EXPECT_EQ(StoreOnce("127.0.22.32", b), kWireAccepted);
    ASSERT_TRUE(c.ctrlC ? ConsoleEventInConsoleOf(sim.Pid(), CTRL_C_EVENT, 0) : CloseConsoleOf(sim.Pid()))
        << GetLastError();
    EXPECT_EQ(sim.Wait(10000), 0);
    EXPECT_EQ(StoreOnce("127.0.22.31", a), 0) << "still listening after the stop";
    EXPECT_EQ(ReadFileBytes(records.File(L"127.0.22.31_3000.hex")), HexLine(a) + "\n");
    EXPECT_EQ(ReadFileBytes(records.File(L"127.0.22.32_3000.hex")), HexLine(b) + "\n");
  }
}

TEST_F(ScalesimExe, RunsTheCommandAfterItsReadyAndExitsWithItsStatus) {
  SimProgram sim(L"--scale 127.0.22.33:3000 -- cmd /c echo after && exit 5", 0);
  ASSERT_TRUE(sim.Started());
  EXPECT_EQ(sim.ReadLine(), "ready");
  EXPECT_EQ(sim.ReadLine(), "after ");
  EXPECT_EQ(sim.Wait(20000), 5);

  SimProgram busy(L"--scale 127.0.22.34:3000:nosuchfault=1", 0);
  ASSERT_TRUE(busy.Started());
  const std::string text = busy.ReadAll();
  EXPECT_EQ(busy.Wait(20000), 2);
  EXPECT_EQ(text.find("ready"), std::string::npos) << text;
}

}  // namespace
