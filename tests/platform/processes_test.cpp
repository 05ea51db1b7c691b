/*
 * Tests finding a running program by its executable's file name: findProcess over a given list,
 * isProcessRunning through a process list such as the fake or the real one, and ProcFsProcessList,
 * which reads a /proc-style folder whose root it is given. A name must match as a whole, with
 * letter case exact or ignored, and the first matching entry in list order wins. A list that
 * cannot be read means the program is taken as not running.
 */
#include "platform/Processes.h"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "fakes/FakeProcessList.h"
#include "platform/ProcessLaunch.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using namespace qm::platform;
using qm::testing::TempFolder;

namespace {

TEST(FindProcessTest, MatchesTheWholeFileNameInListOrder) {
  // Pids 10 and 11 differ only in case, so the IgnoreCase lookup shows that list order decides: 10
  // comes first.
  const std::vector<ProcessEntry> list = {
      {10, "kestrelio.exe"}, {11, "Kestrelio.exe"}, {12, "Kestrelio.exe.bak"}, {13, "bash"}};
  struct Case {
    const char* name;
    NameMatch match;
    int pid;  // 0: no match
  };
  const Case cases[] = {
      {"Kestrelio.exe", NameMatch::ExactCase, 11},
      {"Kestrelio.exe", NameMatch::IgnoreCase, 10},
      {"KESTRELIO.EXE", NameMatch::ExactCase, 0},
      {"KESTRELIO.EXE.BAK", NameMatch::IgnoreCase, 12},
      {"Kestrelio", NameMatch::IgnoreCase, 0},  // no prefix matches
      {"", NameMatch::IgnoreCase, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // findProcess answers a pointer into list, or nullptr when nothing matches.
    const ProcessEntry* found = findProcess(list, c.name, c.match);
    EXPECT_EQ(found ? found->pid : 0, c.pid);
  }
}

TEST(FindProcessTest, AnUnreadableListMeansNotRunning) {
  FakeProcessList fake;
  fake.processes = {{5, "Kestrelio.exe"}};
  EXPECT_TRUE(isProcessRunning("kestrelio.exe", NameMatch::IgnoreCase, fake));
  // With readable false the fake's snapshot fails, and isProcessRunning answers false even for a
  // name it holds.
  fake.readable = false;
  EXPECT_FALSE(isProcessRunning("Kestrelio.exe", NameMatch::ExactCase, fake));
}

TEST(ProcFsProcessListTest, NamesComeFromExeThenArgvZeroAndKernelThreadsAreSkipped) {
  TempFolder proc;
  // Builds one fake process folder: an exe link only when a target is given, and a cmdline file
  // always, even if empty.
  auto addProcess = [&](const std::string& pid, const std::string& exeTarget,
                        const std::string& cmdline) {
    fs::create_directories(proc.path() / pid);
    if (!exeTarget.empty()) fs::create_symlink(exeTarget, proc.path() / pid / "exe");
    proc.write(pid + "/cmdline", cmdline);
  };
  // cmdline arguments are separated by NULs, so the length is given explicitly: 10 + 1 + 6 + 1 =
  // 18. The expected name is "systemd", so exe wins over argv[0].
  addProcess("1", "/usr/lib/systemd/systemd", std::string("/sbin/init\0splash\0", 18));
  // The kernel adds " (deleted)" to the exe target of a program whose file is gone; the expected
  // name drops that suffix.
  addProcess("42", "/opt/Kestrelio/KestrelioDesktopClient.exe (deleted)", "");
  // No exe link, so the name comes from the last path segment of argv[0]; 42 + 1 + 3 + 1 = 47
  // bytes, and the space in the folder name does not cut it short.
  addProcess("77", "", std::string("/home/u/.local/opt/Quill App/Kestrelio.exe\0--x\0", 47));
  addProcess("2", "", "");                 // kernel thread: neither exe nor cmdline
  fs::create_directories(proc.path() / "self");  // not a process folder
  // A plain file at the top level is skipped like "self".
  proc.write("uptime", "1 1");

  ProcFsProcessList list(proc.path().string());
  std::vector<ProcessEntry> entries;
  ASSERT_TRUE(list.snapshot(&entries));
  std::map<int, std::string> byPid;
  for (const auto& e : entries) byPid[e.pid] = e.executableName;
  // Exactly pids 1, 42 and 77; the kernel thread, "self" and "uptime" give no entry.
  EXPECT_EQ(byPid, (std::map<int, std::string>{
                       {1, "systemd"}, {42, "KestrelioDesktopClient.exe"}, {77, "Kestrelio.exe"}}));
}

TEST(ProcFsProcessListTest, AMissingProcFolderCannotBeRead) {
  // A root folder that does not exist makes snapshot fail instead of answering an empty list.
  ProcFsProcessList list("/nonexistent-proc-root");
  std::vector<ProcessEntry> entries;
  EXPECT_FALSE(list.snapshot(&entries));
}

TEST(ProcFsProcessListTest, FindsARunningProgramWithANameLongerThanTheKernelsShortName) {
  TempFolder folder;
  // Longer than the 15 characters the kernel keeps as a process's short name.
  const std::string name = "KestrelioLongProductName.exe";
  // A copy of sleep under a long name, started with argument 30 so it stays running.
  fs::copy_file("/bin/sleep", folder / name);
  ::chmod((folder / name).c_str(), 0755);
  int error = 0;
  auto child = PosixProcessLauncher::instance().start({folder / name, {"30"}, "", false}, &error);
  ASSERT_NE(child, nullptr) << error;
  // exe points at the file once exec has happened; give it a moment.
  bool seen = false;
  for (int i = 0; i < 200 && !seen; ++i) {
    // Polls up to 200 × 5 ms = 1 s for exec to make the name visible.
    seen = isProcessRunning(name, NameMatch::ExactCase);
    if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(seen);
  // The call without a match mode finds the upper-case spelling, so the default ignores case.
  EXPECT_TRUE(isProcessRunning("kestreliolongproductname.EXE"));
  EXPECT_FALSE(isProcessRunning("kestreliolongproductname.EXE", NameMatch::ExactCase));
  ASSERT_TRUE(child->kill());
  // Checked right after kill returns, so by then the process is gone from the list.
  EXPECT_FALSE(isProcessRunning(name));
}

}  // namespace
