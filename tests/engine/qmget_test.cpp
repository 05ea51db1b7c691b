#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "TestServer.h"
#include "TestSupport.h"

extern char** environ;

namespace qm::test {
namespace {

constexpr int64_t kMiB = 1048576;

pid_t launch(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawn(&pid, QMGET_PATH, nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

int exitCodeOf(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs qmget to its end; the test's own limit stops a hung child.
int runQmget(const std::vector<std::string>& arguments) {
  std::vector<std::string> all{QMGET_PATH};
  all.insert(all.end(), arguments.begin(), arguments.end());
  pid_t pid = launch(all);
  return pid < 0 ? -1 : exitCodeOf(pid);
}

class QmgetTest : public ::testing::Test {
 protected:
  ScratchFolder scratch_;
  TestServer server_;
};

// A download killed mid-way and started again ends with the exact file, fetching only
// what the first run had not saved.
TEST_F(QmgetTest, KilledDownloadResumesToAnIdenticalFile) {
  std::string content = patternBytes(8 * kMiB + 4321, 7);
  Route slow = serving(content);
  slow.trickleChunk = 16384;
  slow.trickleDelayMs = 15;
  server_.setRoute("/kestrelio/setup.exe", slow);
  std::string output = scratch_.path("setup.exe");
  std::vector<std::string> arguments{QMGET_PATH, "--ignore-network-state", "--log", scratch_.path("qmget.log"),
                                     server_.url("/kestrelio/setup.exe"), output};

  pid_t first = launch(arguments);
  ASSERT_GT(first, 0);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Half the bytes sent, and a task-info file written since the first tenth.
  while (server_.bodyBytesSent() < static_cast<int64_t>(content.size() / 2) ||
         readFile(output + ".xml").find("<DownloadedPos>1") == std::string::npos) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "first run made no progress";
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::kill(first, SIGKILL);
  EXPECT_EQ(exitCodeOf(first), 128 + SIGKILL);
  ASSERT_NE(readFile(output), content) << "the first run must not have finished";

  server_.setRoute("/kestrelio/setup.exe", serving(content));
  int64_t sentBefore = server_.bodyBytesSent();
  pid_t second = launch(arguments);
  ASSERT_GT(second, 0);
  EXPECT_EQ(exitCodeOf(second), 0);

  EXPECT_EQ(readFile(output), content);
  EXPECT_LT(server_.bodyBytesSent() - sentBefore, static_cast<int64_t>(content.size()));
}

TEST_F(QmgetTest, ExitCodesTellTheKindOfFailure) {
  server_.setRoute("/f", serving(patternBytes(3000)));
  server_.setRoute("/empty", serving(""));
  EXPECT_EQ(runQmget({}), 2);
  EXPECT_EQ(runQmget({"--bogus", server_.url("/f"), scratch_.path("a")}), 2);
  EXPECT_EQ(runQmget({"--ignore-network-state", server_.url("/empty"), scratch_.path("b")}), 3);
  EXPECT_EQ(runQmget({"--ignore-network-state", server_.url("/f"), scratch_.path("no/folder/c")}), 3);
  EXPECT_EQ(runQmget({"--ignore-network-state", server_.url("/f"), scratch_.path("d")}), 0);
  EXPECT_EQ(readFile(scratch_.path("d")), patternBytes(3000));
}

}  // namespace
}  // namespace qm::test
