#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "TestServer.h"
#include "TestSupport.h"
#include "support/ChildProcess.h"

namespace qm::test {
namespace {

using qm::testing::ChildProcess;

constexpr int64_t kMiB = 1048576;

// Runs qmget to its end; the test's own limit stops a hung child.
int runQmget(const std::vector<std::string>& arguments) {
  return qm::testing::run(QMGET_PATH, arguments).exitCode;
}

class QmgetTest : public ::testing::Test {
 protected:
  TempFolder scratch_;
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
  std::string output = scratch_ / "setup.exe";
  std::vector<std::string> arguments{"--ignore-network-state", "--log", scratch_ / "qmget.log",
                                     server_.url("/kestrelio/setup.exe"), output};

  auto first = ChildProcess::start(QMGET_PATH, arguments);
  ASSERT_NE(first, nullptr);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Half the bytes sent, and a task-info file written since the first tenth.
  while (server_.bodyBytesSent() < static_cast<int64_t>(content.size() / 2) ||
         readFile(output + ".xml").find("<DownloadedPos>1") == std::string::npos) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "first run made no progress";
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  first->sendSignal(SIGKILL);
  EXPECT_EQ(first->wait(), 128 + SIGKILL);
  ASSERT_NE(readFile(output), content) << "the first run must not have finished";

  server_.setRoute("/kestrelio/setup.exe", serving(content));
  int64_t sentBefore = server_.bodyBytesSent();
  auto second = ChildProcess::start(QMGET_PATH, arguments);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->wait(), 0);

  EXPECT_EQ(readFile(output), content);
  EXPECT_LT(server_.bodyBytesSent() - sentBefore, static_cast<int64_t>(content.size()));
}

TEST_F(QmgetTest, ExitCodesTellTheKindOfFailure) {
  server_.setRoute("/f", serving(patternBytes(3000)));
  server_.setRoute("/empty", serving(""));
  EXPECT_EQ(runQmget({}), 2);
  EXPECT_EQ(runQmget({"--bogus", server_.url("/f"), scratch_ / "a"}), 2);
  EXPECT_EQ(runQmget({"--ignore-network-state", server_.url("/empty"), scratch_ / "b"}), 3);
  EXPECT_EQ(runQmget({"--ignore-network-state", server_.url("/f"), scratch_ / "no/folder/c"}), 3);
  EXPECT_EQ(runQmget({"--ignore-network-state", server_.url("/f"), scratch_ / "d"}), 0);
  EXPECT_EQ(readFile(scratch_ / "d"), patternBytes(3000));
}

}  // namespace
}  // namespace qm::test
