// The scalesim program as a script or a person runs it: "ready" once listening, the record
// files, its exit on SIGTERM, on --idle-exit and at the end of the command after "--", and its
// refusal of bad arguments.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "scalesim/record_file.h"
#include "tests/scalesim/sim_test_client.h"

extern char** environ;

namespace {

// Addresses of this program: 127.0.1.100 to 127.0.1.109.

// One run of the program with its standard output (and error) on a pipe. The destructor kills
// a run that is still going, so a failing test leaves nothing behind.
class ProgramRun {
 public:
  explicit ProgramRun(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> all = {SCALESIM_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, SCALESIM_PATH, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out_ = fds[0];
  }
  ~ProgramRun() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }

  bool Started() const { return pid_ > 0; }

  // Reads output up to the first line end; empty when the program ended first.
  std::string ReadLine() {
    std::string line;
    char c;
    while (read(out_, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }

  std::string ReadAll() {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out_, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    return text;
  }

  void Signal(int signal) { kill(pid_, signal); }

  // The exit code, or -1 when it has not ended within `seconds` (or died by a signal).
  int Wait(double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      int status;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
};

TEST(ScalesimProgram, HelpAndBadArguments) {
  {
    ProgramRun run({"--help"});
    ASSERT_TRUE(run.Started());
    std::string help = run.ReadAll();
    EXPECT_EQ(run.Wait(10), 0);
    for (const char* word : {"--scale", "--record", "--idle-exit", "-- COMMAND", "nak=K", "dropall=K", "ready"})
      EXPECT_NE(help.find(word), std::string::npos) << word;
  }
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"--scale"},
      {"--scale", "127.0.1.100:3000:nak=x"},
      {"--scale", "127.0.1.100:3000", "--bogus"},
      {"--scale", "127.0.1.100:3000", "--idle-exit", "soon"},
      {"--scale", "127.0.1.100:3000", "--"},
  };
  for (const auto& args : bad) {
    std::string text;
    for (const auto& a : args) text += a + " ";
    ProgramRun run(args);
    ASSERT_TRUE(run.Started());
    std::string output = run.ReadAll();
    EXPECT_EQ(run.Wait(10), 2) << text;
    EXPECT_EQ(output.find("ready"), std::string::npos) << text;
    EXPECT_NE(output.find("scalesim: "), std::string::npos) << text << "-> " << output;
  }
}

TEST(ScalesimProgram, ServesRecordsAndStopsOnSignal) {
  char dir[] = "/tmp/scalesim-program-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  for (int signal : {SIGTERM, SIGINT}) {
    ProgramRun run({"--scale", "127.0.1.101:3000", "--scale", "127.0.1.102:3000:nak=1", "--record", dir});
    ASSERT_TRUE(run.Started());
    ASSERT_EQ(run.ReadLine(), "ready");
    SimTestClient a, b;
    ASSERT_TRUE(a.Connect("127.0.1.101", 3000));
    ASSERT_TRUE(b.Connect("127.0.1.102", 3000));
    EXPECT_EQ(a.Store(RegisterOf('a')), Reply::Accepted);
    EXPECT_EQ(b.Store(RegisterOf('b')), Reply::Refused);
    EXPECT_EQ(b.Store(RegisterOf('b')), Reply::Accepted);
    run.Signal(signal);
    EXPECT_EQ(run.Wait(10), 0) << "signal " << signal;
  }
  // Two runs appended to the same files.
  for (const char* scale : {"127.0.1.101_3000", "127.0.1.102_3000"}) {
    std::string path = std::string(dir) + "/" + scale + ".hex";
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    char c = scale == std::string("127.0.1.101_3000") ? 'a' : 'b';
    EXPECT_EQ(lines, std::vector<std::string>(2, HexLine(RegisterOf(c)))) << scale;
    std::remove(path.c_str());
  }
  rmdir(dir);
}

TEST(ScalesimProgram, ExitsWhenIdleAndFailsOnABusyAddress) {
  ProgramRun idle({"--scale", "127.0.1.103:3000", "--idle-exit", "1"});
  ASSERT_TRUE(idle.Started());
  ASSERT_EQ(idle.ReadLine(), "ready");
  {
    ProgramRun busy({"--scale", "127.0.1.103:3000"});
    ASSERT_TRUE(busy.Started());
    std::string output = busy.ReadAll();
    EXPECT_EQ(busy.Wait(10), 2);
    EXPECT_NE(output.find("127.0.1.103:3000"), std::string::npos) << output;
  }
  EXPECT_EQ(idle.Wait(20), 0);  // ends by itself, no signal sent
}

// The command runs once the scales listen (it connects to one), the simulator stops when it
// ends and passes its exit status on; a command that cannot start is an error.
TEST(ScalesimProgram, RunsACommandOnceReadyAndStopsWhenItEnds) {
  {
    ProgramRun run({"--scale", "127.0.1.104:3000", "--", "bash", "-c",
                    "exec 3<>/dev/tcp/127.0.1.104/3000 && echo connected && exit 7"});
    ASSERT_TRUE(run.Started());
    EXPECT_EQ(run.ReadLine(), "ready");
    EXPECT_EQ(run.ReadLine(), "connected");
    EXPECT_EQ(run.Wait(20), 7);
  }
  {
    ProgramRun run({"--scale", "127.0.1.104:3000", "--", "/nonexistent/program"});
    ASSERT_TRUE(run.Started());
    EXPECT_EQ(run.ReadLine(), "ready");
    std::string rest = run.ReadAll();
    EXPECT_EQ(run.Wait(20), 2);
    EXPECT_NE(rest.find("cannot run /nonexistent/program"), std::string::npos) << rest;
  }
}

}  // namespace
