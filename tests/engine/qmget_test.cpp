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

// SIGTERM or SIGINT stops the download cleanly: the task-info file records what was
// written, so the next run fetches only the rest, and the exit code says it was stopped.
TEST_F(QmgetTest, StopSignalSavesTheProgressAndExitsWithItsOwnCode) {
  std::string content = patternBytes(8 * kMiB, 3);
  Route slow = serving(content);
  slow.trickleChunk = 16384;
  slow.trickleDelayMs = 15;
  server_.setRoute("/f", slow);
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    std::string output = scratch_ / ("out" + std::to_string(signal));
    std::vector<std::string> arguments{"--ignore-network-state", server_.url("/f"), output};
    int64_t sentBefore = server_.bodyBytesSent();
    auto first = ChildProcess::start(QMGET_PATH, arguments);
    ASSERT_NE(first, nullptr);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Stopped between two tenths, where a save by progress alone would lose bytes.
    while (server_.bodyBytesSent() - sentBefore < static_cast<int64_t>(content.size() * 15 / 100)) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no progress";
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    first->sendSignal(signal);
    EXPECT_EQ(first->wait(), 8);
    int64_t sentFirst = server_.bodyBytesSent() - sentBefore;

    server_.setRoute("/f", serving(content));
    int64_t sentBeforeSecond = server_.bodyBytesSent();
    EXPECT_EQ(runQmget(arguments), 0);
    EXPECT_EQ(readFile(output), content);
    // What was in flight when the signal came (ten requests' socket buffers at most) is
    // fetched again; the saved part is not.
    int64_t refetched = server_.bodyBytesSent() - sentBeforeSecond - (static_cast<int64_t>(content.size()) - sentFirst);
    EXPECT_LT(refetched, 2 * kMiB / 5);
    server_.setRoute("/f", slow);
  }
}

TEST_F(QmgetTest, DigestOptionChecksTheFinishedFile) {
  std::string content = "abc";
  server_.setRoute("/f", serving(content));
  struct Case {
    const char* md5;
    int exitCode;
  };
  const Case table[] = {
      {"900150983cd24fb0d6963f7d28e17f72", 0},
      {"900150983CD24FB0D6963F7D28E17F72", 0},
      {"00000000000000000000000000000000", 7},
      {"900150983cd24fb0d6963f7d28e17f7", 2},
      {"900150983cd24fb0d6963f7d28e17f7g", 2},
  };
  for (const Case& row : table) {
    std::string output = scratch_ / "abc.bin";
    std::filesystem::remove(output);
    std::filesystem::remove(output + ".xml");
    auto result = qm::testing::run(QMGET_PATH, {"--ignore-network-state", "--md5", row.md5, server_.url("/f"), output});
    EXPECT_EQ(result.exitCode, row.exitCode) << row.md5 << result.output;
    // A file that does not match is kept for inspection.
    if (row.exitCode != 2) {
      EXPECT_EQ(readFile(output), content) << row.md5;
    }
  }
}

// A missing file is not a stalled network: set-up fails at once and says what answered.
TEST_F(QmgetTest, ErrorAnswerToTheProbeIsReportedAtOnce) {
  Route forbidden = serving("<html>forbidden</html>");
  forbidden.status = 403;
  server_.setRoute("/forbidden", forbidden);
  for (const char* path : {"/missing.exe", "/forbidden"}) {
    auto begin = std::chrono::steady_clock::now();
    auto result = qm::testing::run(QMGET_PATH, {"--ignore-network-state", server_.url(path), scratch_ / "x"});
    EXPECT_EQ(result.exitCode, 3) << path;
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(10)) << path;
    std::string status = std::string(path) == "/forbidden" ? "403" : "404";
    EXPECT_NE(result.output.find("qmget: the server answered HTTP " + status + " for " + server_.url(path)),
              std::string::npos)
        << result.output;
  }
}

}  // namespace
}  // namespace qm::test
