// The shared helpers themselves: every test area trusts them to keep its files apart, to
// clean up after it and to report how a started program ended.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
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
#include "support/RefusingPort.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using namespace qm::testing;
using namespace std::chrono_literals;

namespace {

// Two folders made at once get distinct paths, a fresh folder is empty, and removal takes nested
// folders yet does not follow symbolic links, so the file reached only through a link survives.
TEST(TempFolderTest, EachFolderIsNewAndGoesWithEverythingInIt) {
  // This folder outlives a and b so its file can still be read after the links to it are removed.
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
    // Both levels are made first because write only writes the file and does not create its parent
    // folders.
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

// fork copies the TempFolder into the child with the parent's pid in owner_, so the child's reset
// runs a destructor whose getpid no longer matches and leaves the folder alone.
TEST(TempFolderTest, AForkedChildThatEndsLeavesTheFolderToItsParent) {
  // Holding the folder in an optional lets the test end its life at a chosen point with reset
  // rather than at scope exit.
  std::optional<TempFolder> folder(std::in_place);
  folder->write("kept", "parent's");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    folder.reset();
    ::_exit(0);
  }
  int status = 0;
  // Waiting for the child first makes sure its destructor has run, so the file still being there
  // shows the child did not remove it.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(folder->read("kept"), "parent's");
  const fs::path path = folder->path();
  // In the parent owner_ matches getpid, so this reset removes the folder.
  folder.reset();
  EXPECT_FALSE(fs::exists(path));
}

TEST(FilesTest, BytesGoInAndComeBackUnchanged) {
  TempFolder folder;
  // The explicit length of 12 keeps the NUL and the bytes after it; built from the literal alone
  // the string would stop at the NUL.
  const std::string bytes("line\r\n\0\xff end", 12);
  writeFile(folder / "data", bytes);
  EXPECT_EQ(readFile(folder / "data"), bytes);
  // A shorter write must replace the file, not leave the tail of the 12 bytes behind.
  writeFile(folder / "data", "short");
  EXPECT_EQ(folder.read("data"), "short");
  EXPECT_EQ(readFile(folder / "missing"), "");

  const fs::path script = folder.write("tool", "#!/bin/sh\n", true);
  EXPECT_EQ(script, folder / "tool");
  // Only the owner's execute bit is compared; the plain file below, written without the flag, must
  // lack it.
  EXPECT_EQ(fs::status(script).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
  EXPECT_EQ(fs::status(folder.write("plain", "")).permissions() & fs::perms::owner_exec,
            fs::perms::none);
}

TEST(FilesTest, AFileThatCannotBeWrittenFailsTheTest) {
  TempFolder folder;
  // The missing parent folder makes the write fail, and the macro passes only if that shows up as
  // one non-fatal failure mentioning "could not write".
  EXPECT_NONFATAL_FAILURE(writeFile(folder / "no-such-folder" / "file", "x"), "could not write");
}

TEST(ChildProcessTest, OutputComesBackAndTheEndIsReportedAsAShellWould) {
  // exec replaces the shell with sleep, so the signal lands on sleep itself.
  auto child = ChildProcess::start("/bin/sh", {"-c", "echo ready; exec sleep 30"});
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->readLine(10s), "ready");
  child->sendSignal(SIGKILL);
  // A process killed by a signal reports 128 plus its number, as a shell's $? would: 128 + 9 = 137
  // for SIGKILL.
  EXPECT_EQ(child->wait(), 128 + SIGKILL);

  const RunResult result = run("/bin/sh", {"-c", "echo out; echo err >&2; exit 3"});
  EXPECT_EQ(result.exitCode, 3);
  // Standard output and standard error come back in one string, in the order the shell wrote them.
  EXPECT_EQ(result.output, "out\nerr\n");

  EXPECT_EQ(ChildProcess::start("/nonexistent/program", {}), nullptr);
  EXPECT_EQ(run("/nonexistent/program", {}).exitCode, -1);
}

}  // namespace

namespace {

// Connects to 127.0.0.1:port; the errno of the failure, 0 when it connected.
int connectError(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  // errno is taken straight after connect, before close can change it.
  int error = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 ? 0 : errno;
  ::close(fd);
  return error;
}

}  // namespace

TEST(RefusingPortTest, ConnectionsAreRefusedAndNobodyElseCanTakeThePort) {
  RefusingPort held;
  ASSERT_GT(held.port(), 0);
  EXPECT_EQ(held.base(), "http://127.0.0.1:" + std::to_string(held.port()));
  EXPECT_EQ(connectError(held.port()), ECONNREFUSED);

  int other = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(held.port()));
  // A second socket binding the same loopback address and port must fail while held is alive.
  EXPECT_NE(::bind(other, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(other);
}
