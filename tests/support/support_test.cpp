// The shared helpers themselves: every test area trusts them to keep its files apart, to
// clean up after it and to report how a started program ended.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using namespace qm::testing;
using namespace std::chrono_literals;

namespace {

TEST(TempFolderTest, EachFolderIsNewAndGoesWithEverythingInIt) {
  TempFolder outside;
  outside.write("target", "must survive");
  fs::path first;
  fs::path second;
  {
    TempFolder a;
    TempFolder b;
    first = a.path();
    second = b.path();
    EXPECT_NE(first, second);
    EXPECT_TRUE(fs::is_empty(first));
    fs::create_directories(a / "deep/er");
    a.write("deep/er/file", "x");
    // Followed, these links would take the removal into another folder.
    fs::create_directory_symlink(outside.path(), a / "folder-link");
    fs::create_symlink(outside / "target", a / "file-link");
  }
  EXPECT_FALSE(fs::exists(first));
  EXPECT_FALSE(fs::exists(second));
  EXPECT_EQ(outside.read("target"), "must survive");
}

TEST(TempFolderTest, AForkedChildThatEndsLeavesTheFolderToItsParent) {
  std::optional<TempFolder> folder(std::in_place);
  folder->write("kept", "parent's");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    folder.reset();
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(folder->read("kept"), "parent's");
  const fs::path path = folder->path();
  folder.reset();
  EXPECT_FALSE(fs::exists(path));
}

TEST(FilesTest, BytesGoInAndComeBackUnchanged) {
  TempFolder folder;
  const std::string bytes("line\r\n\0\xff end", 12);
  writeFile(folder / "data", bytes);
  EXPECT_EQ(readFile(folder / "data"), bytes);
  writeFile(folder / "data", "short");
  EXPECT_EQ(folder.read("data"), "short");
  EXPECT_EQ(readFile(folder / "missing"), "");

  const fs::path script = folder.write("tool", "#!/bin/sh\n", true);
  EXPECT_EQ(script, folder / "tool");
  EXPECT_EQ(fs::status(script).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
  EXPECT_EQ(fs::status(folder.write("plain", "")).permissions() & fs::perms::owner_exec,
            fs::perms::none);
}

TEST(FilesTest, AFileThatCannotBeWrittenFailsTheTest) {
  TempFolder folder;
  EXPECT_NONFATAL_FAILURE(writeFile(folder / "no-such-folder" / "file", "x"), "could not write");
}

TEST(ChildProcessTest, OutputComesBackAndTheEndIsReportedAsAShellWould) {
  auto child = ChildProcess::start("/bin/sh", {"-c", "echo ready; exec sleep 30"});
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->readLine(10s), "ready");
  child->sendSignal(SIGKILL);
  EXPECT_EQ(child->wait(), 128 + SIGKILL);

  const RunResult result = run("/bin/sh", {"-c", "echo out; echo err >&2; exit 3"});
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_EQ(result.output, "out\nerr\n");

  EXPECT_EQ(ChildProcess::start("/nonexistent/program", {}), nullptr);
  EXPECT_EQ(run("/nonexistent/program", {}).exitCode, -1);
}

}  // namespace
