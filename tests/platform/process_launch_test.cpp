/*
 * Tests the POSIX launcher and runCommand: exit codes including deaths by signal, timed waits and
 * kill, missing programs and folders, arguments passed with no shell, output capture under a time
 * limit, handles dropped while the program runs, and the signal state a program starts with. A
 * LaunchRequest is given as program, arguments, working folder and whether to search PATH, in that
 * order as the calls show. The fake launcher that other tests use is checked here too, so it
 * behaves like the real one.
 */
#include "platform/ProcessLaunch.h"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "fakes/FakeProcessLauncher.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using namespace qm::platform;
using qm::testing::TempFolder;
using std::chrono::milliseconds;

namespace {

// Adds the error code to the failure message when start fails; it still returns nullptr then, and
// each caller stops with ASSERT_NE.
std::unique_ptr<IRunningProcess> startOrFail(const LaunchRequest& request) {
  int error = 0;
  auto process = PosixProcessLauncher::instance().start(request, &error);
  EXPECT_NE(process, nullptr) << "start failed with " << error;
  return process;
}

TEST(ProcessLaunchTest, ReportsTheExitCodeOfAProgramThatEndsInTime) {
  struct Case {
    const char* script;
    int code;
  };
  // A program killed by a signal is reported as 128 plus the signal number, e.g. 128 + 15 = 143
  // for the shell that sends itself SIGTERM.
  const Case cases[] = {{"exit 0", 0}, {"exit 3", 3}, {"kill -TERM $$", 128 + SIGTERM}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    auto process = startOrFail({"/bin/sh", {"-c", c.script}, "", false});
    ASSERT_NE(process, nullptr);
    ASSERT_EQ(process->waitFor(milliseconds(5000)), WaitOutcome::Exited);
    EXPECT_EQ(process->exitCode(), c.code);
  }
}

TEST(ProcessLaunchTest, AWaitEndsAtItsLimitAndKillEndsTheProgram) {
  // PATH search is on, so the bare name "sleep" is found.
  auto process = startOrFail({"sleep", {"30"}, "", true});
  ASSERT_NE(process, nullptr);
  auto begin = std::chrono::steady_clock::now();
  EXPECT_EQ(process->waitFor(milliseconds(150)), WaitOutcome::StillRunning);
  auto waited = std::chrono::steady_clock::now() - begin;
  // The 140 ms floor allows a little clock slack under the 150 ms limit; the 2000 ms ceiling
  // catches a wait that runs on past its limit.
  EXPECT_GE(waited, milliseconds(140));
  EXPECT_LT(waited, milliseconds(2000));
  // While the program runs there is no exit code yet.
  EXPECT_FALSE(process->exitCode().has_value());
  ASSERT_TRUE(process->kill());
  // After kill the exit code is 128 + SIGKILL, i.e. 137, the same rule as for any death by signal.
  EXPECT_EQ(process->exitCode(), 128 + SIGKILL);
  EXPECT_NE(::kill(process->pid(), 0), 0);  // gone, and reaped
}

TEST(ProcessLaunchTest, AMissingProgramFailsWithFileNotFound) {
  TempFolder folder;
  // With and without PATH search, a missing program is reported as error 2, ENOENT, and no process
  // is returned.
  for (bool searchPath : {false, true}) {
    int error = 0;
    auto process = PosixProcessLauncher::instance().start(
        {folder / "no-such-installer.exe", {}, "", searchPath}, &error);
    EXPECT_EQ(process, nullptr);
    EXPECT_EQ(error, 2);
  }
  int error = 0;
  // An empty program name fails the same way.
  EXPECT_EQ(PosixProcessLauncher::instance().start({"", {}, "", false}, &error), nullptr);
  EXPECT_EQ(error, 2);
}

TEST(ProcessLaunchTest, ArgumentsArriveVerbatimAndNoShellReadsThem) {
  TempFolder folder;
  // The arguments hold spaces, quotes, a command substitution, a semicolon and an empty string; a
  // shell reading them would run the touch commands and create the files checked below.
  const std::vector<std::string> arguments = {
      "/VERYSILENT", "/DIR=" + folder.path().string() + "/Quill App/", "a \"quoted\" b",
      "$(touch " + (folder / "injected").string() + ")", "; touch " + (folder / "injected2").string(), ""};
  // printf reuses its format for each argument, so every argument prints on its own line in
  // brackets; "\\n" passes a backslash and n, which printf turns into a newline.
  std::vector<std::string> printfArguments = {"[%s]\\n"};
  printfArguments.insert(printfArguments.end(), arguments.begin(), arguments.end());
  CommandResult result = runCommand({"printf", printfArguments, "", true}, milliseconds(5000));
  ASSERT_TRUE(result.started);
  ASSERT_TRUE(result.finished);
  EXPECT_EQ(result.exitCode, 0);
  std::string expected;
  for (const auto& a : arguments) expected += "[" + a + "]\n";
  // The empty argument must show up as "[]\n", so it is passed and not dropped.
  EXPECT_EQ(result.output, expected);
  EXPECT_FALSE(fs::exists(folder / "injected"));
  EXPECT_FALSE(fs::exists(folder / "injected2"));
}

TEST(ProcessLaunchTest, TheProgramRunsInTheRequestedFolder) {
  TempFolder folder;
  fs::create_directories(folder / "Quill App");
  // TempFolder's operator/ gives a string, and the folder name holds a space that must reach chdir
  // as it is.
  CommandResult result = runCommand({"pwd", {}, folder / "Quill App", true}, milliseconds(5000));
  ASSERT_TRUE(result.finished);
  // Compared with the canonical form because the temp path may pass through links.
  EXPECT_EQ(result.output, fs::canonical(folder / "Quill App").string() + "\n");

  int error = 0;
  // A missing working folder makes start fail with a nonzero error instead of running the program
  // somewhere else.
  EXPECT_EQ(PosixProcessLauncher::instance().start({"pwd", {}, folder / "missing", true}, &error),
            nullptr);
  EXPECT_NE(error, 0);
}

TEST(ProcessLaunchTest, RunCommandKillsAHelperThatOutlivesItsLimit) {
  auto begin = std::chrono::steady_clock::now();
  CommandResult result =
      runCommand({"/bin/sh", {"-c", "echo partial; exec sleep 30"}, "", false}, milliseconds(200));
  // Well under the 30 s sleep, so the helper was killed at its limit and not waited out.
  EXPECT_LT(std::chrono::steady_clock::now() - begin, milliseconds(3000));
  EXPECT_TRUE(result.started);
  EXPECT_FALSE(result.finished);
  // started is true but finished is false, and the output written before the kill is still
  // returned.
  EXPECT_EQ(result.output, "partial\n");
}

TEST(ProcessLaunchTest, ADroppedProcessKeepsRunningAndIsCollectedWhenItEnds) {
  TempFolder folder;
  int pid;
  {
    // The working folder is the temp folder, so the relative "done" lands there.
    auto process = startOrFail({"/bin/sh", {"-c", "sleep 0.3; touch done"}, folder.path(), false});
    ASSERT_NE(process, nullptr);
    // The handle is destroyed at the end of this block while the program is still sleeping.
    pid = process->pid();
  }
  // Dropping the handle neither kills the program nor waits for it.
  EXPECT_EQ(::kill(pid, 0), 0);
  // It finishes its work and leaves no zombie behind.
  bool gone = false;
  for (int i = 0; i < 300 && !gone; ++i) {
    std::this_thread::sleep_for(milliseconds(10));
    // /proc/<pid> stays while the process is a zombie and goes once it is reaped, so its going
    // shows that something collected the program; the loop allows up to 300 × 10 ms = 3 s.
    gone = !fs::exists("/proc/" + std::to_string(pid));
  }
  EXPECT_TRUE(gone);
  EXPECT_TRUE(fs::exists(folder / "done"));
}

}  // namespace

namespace {

// Other areas' tests lean on the fake behaving like a real program.
TEST(FakeProcessLauncherTest, PlaysAProgramThatEndsAfterSomeWaitsOrNever) {
  // The fake counts calls, not time: with waitsBeforeExit 2, the first two waits answer
  // StillRunning and the third Exited.
  FakeProcessLauncher launcher;
  launcher.waitsBeforeExit = 2;
  launcher.exitCode = 5;
  int error = -1;
  auto process = launcher.start({"/opt/x/setup.exe", {"/VERYSILENT"}, "", false}, &error);
  ASSERT_NE(process, nullptr);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(process->waitFor(milliseconds(1000)), WaitOutcome::StillRunning);
  EXPECT_EQ(process->waitFor(milliseconds(1000)), WaitOutcome::StillRunning);
  EXPECT_EQ(process->waitFor(milliseconds(1000)), WaitOutcome::Exited);
  EXPECT_EQ(process->exitCode(), 5);
  // The fake keeps every request it was given, so callers' tests can check the arguments passed.
  ASSERT_EQ(launcher.requests.size(), 1u);
  EXPECT_EQ(launcher.requests[0].arguments, std::vector<std::string>{"/VERYSILENT"});

  // -1 makes the fake never end on its own; only kill ends it, with 128 + 9, the code a real
  // launcher gives after SIGKILL.
  launcher.waitsBeforeExit = -1;
  // A null error pointer is accepted.
  auto endless = launcher.start({"p", {}, "", false}, nullptr);
  for (int i = 0; i < 300; ++i) ASSERT_EQ(endless->waitFor(milliseconds(1000)), WaitOutcome::StillRunning);
  EXPECT_TRUE(endless->kill());
  EXPECT_EQ(endless->exitCode(), 128 + 9);

  // A nonzero startError makes start fail with that code and return no process.
  launcher.startError = 2;
  EXPECT_EQ(launcher.start({"missing", {}, "", false}, &error), nullptr);
  EXPECT_EQ(error, 2);
}

}  // namespace

namespace {

TEST(ProcessLaunchTest, AProgramStartsWithNoSignalIgnoredOrBlocked) {
  // Libraries of this process may ignore SIGPIPE; the installer must not inherit that.
  struct sigaction ignore {};
  // SIGPIPE is ignored and SIGTERM blocked in this thread only around the launch, and both are
  // restored right after, so other tests are unaffected.
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous {};
  ::sigaction(SIGPIPE, &ignore, &previous);
  sigset_t blocked, old;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGTERM);
  ::pthread_sigmask(SIG_BLOCK, &blocked, &old);
  // grep itself is the child, so /proc/self/status shows the signal state it started with; the
  // pattern keeps just the SigBlk and SigIgn lines, each a hexadecimal mask.
  CommandResult result = runCommand({"grep", {"-E", "^Sig(Blk|Ign):", "/proc/self/status"}, "", true},
                                    milliseconds(5000));
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
  ::sigaction(SIGPIPE, &previous, nullptr);
  ASSERT_TRUE(result.finished);
  unsigned long long blockedMask = 0, ignoredMask = 0;
  // SigBlk comes before SigIgn in the file, and the space in the format skips the newline between
  // them, so one sscanf reads both.
  ASSERT_EQ(std::sscanf(result.output.c_str(), "SigBlk: %llx SigIgn: %llx", &blockedMask, &ignoredMask), 2)
      << result.output;
  EXPECT_EQ(blockedMask, 0u);
  // Bit n-1 of the mask stands for signal n, so SIGPIPE, signal 13, is bit 12; other ignored
  // signals are allowed, only SIGPIPE must be clear.
  EXPECT_EQ(ignoredMask & (1ull << (SIGPIPE - 1)), 0u);
}

}  // namespace
