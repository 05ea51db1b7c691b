/*
 * Tests a pool of download workers against a local test server. A worker can only be made when the
 * output file's folder exists. A range task is dispatched to one idle worker, and collectAll polls
 * until that worker is idle again so the task's fields can be checked. Tests that reach the server
 * call shareWithWorkers first, handing over a remote file whose size matches the range end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "CDownloadTaskManager.h"
#include "CDownloadThreadManager.h"
#include "TestServer.h"
#include "TestSupport.h"

namespace qm::test {
namespace {

// Waits (bounded) until every busy worker has gone idle again.
void collectAll(CThreadManager& workers) {
  // The loop runs at most 2000 rounds and sleeps 1 ms only while a worker is still busy, so a
  // stuck worker ends the wait after about two seconds instead of hanging the test.
  for (int i = 0; i < 2000 && workers.hasBusyThreads(); ++i) {
    workers.collectIdleThreads();
    if (workers.hasBusyThreads()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// The task covers StartPos to EndPos with `done` bytes already counted; with done equal to end, as
// in rangeTask(url, 0, 1000, 1000), nothing is left to fetch.
std::unique_ptr<DownloadTask> rangeTask(const std::string& url, int64_t start, int64_t end, int64_t done) {
  auto task = std::make_unique<DownloadTask>();
  task->TaskId = 1;
  task->RemotePath = url;
  task->StartPos = start;
  task->EndPos = end;
  task->DownloadedPos = done;
  task->LastTask = true;
  return task;
}

class WorkerTest : public ::testing::Test {
 protected:
  LogCapture log_;
  TempFolder scratch_;
  TestServer server_;
};

TEST_F(WorkerTest, OneTaskKeepsOneWorkerBusyAndNineIdle) {
  server_.setRoute("/f", serving(patternBytes(1000)));
  CDownloadThreadManager workers(scratch_ / "out.bin", fastTimings());
  RemoteFile remote{1000, "", ""};
  // Passes a 1000-byte remote file, matching the range end, and null for the other two shared
  // values.
  workers.shareWithWorkers(&remote, nullptr, nullptr);
  ASSERT_EQ(workers.createThreads(10), 10);
  EXPECT_EQ(workers.idleCount(), 10u);
  auto task = rangeTask(server_.url("/f"), 0, 1000, 0);

  // Dispatch reports one worker taken, and that worker moves from the idle count to the busy
  // count.
  EXPECT_EQ(workers.dispatchTask(task.get()), 1);
  EXPECT_EQ(workers.busyCount(), 1u);
  EXPECT_EQ(workers.idleCount(), 9u);
  collectAll(workers);

  EXPECT_EQ(workers.idleCount(), 10u);
  // All 1000 bytes arrive through a single GET, yet the task ends as Attempted rather than
  // Completed.
  EXPECT_EQ(task->TaskStatus, Task::Attempted);
  EXPECT_EQ(task->RequestTimes, 1);
  EXPECT_EQ(task->DownloadedPos, 1000);
  EXPECT_EQ(task->LastOutcome, RequestOutcome::Progressed);
  EXPECT_EQ(server_.gets("/f").size(), 1u);
}

TEST_F(WorkerTest, FinishedRangeIsCompletedWithoutARequest) {
  CDownloadThreadManager workers(scratch_ / "out.bin", fastTimings());
  ASSERT_EQ(workers.createThreads(2), 2);
  auto task = rangeTask(server_.url("/f"), 0, 1000, 1000);

  // No route or remote file is set up here; the test relies on the task finishing without any
  // request reaching the server.
  workers.dispatchTask(task.get());
  collectAll(workers);

  EXPECT_EQ(task->TaskStatus, Task::Completed);
  EXPECT_EQ(task->RequestTimes, 0);
  EXPECT_TRUE(server_.requests().empty());
}

TEST_F(WorkerTest, NoWorkerWithoutTheLocalFile) {
  CDownloadThreadManager workers(scratch_ / "missing-folder/out.bin", fastTimings());
  // The output folder does not exist, so not one of the ten workers is created.
  EXPECT_EQ(workers.createThreads(10), 0);
  EXPECT_FALSE(workers.hasIdleThreads());
}

TEST_F(WorkerTest, ExistingLocalFileKeepsItsBytes) {
  writeFile(scratch_ / "out.bin", "earlier bytes");
  {
    CDownloadThreadManager workers(scratch_ / "out.bin", fastTimings());
    ASSERT_EQ(workers.createThreads(1), 1);
  }
  EXPECT_EQ(readFile(scratch_ / "out.bin"), "earlier bytes");
}

// A worker asked to end while its request runs ends after the request instead of going
// back to sleep, so its owner can join it.
TEST_F(WorkerTest, BusyWorkerEndsAfterItsRequestWhenTheManagerGoes) {
  Route slow = serving(patternBytes(200000));
  // The 200000 bytes come in ten 20000-byte chunks 20 ms apart, so the request takes about 200 ms.
  slow.trickleChunk = 20000;
  slow.trickleDelayMs = 20;
  server_.setRoute("/f", slow);
  auto task = rangeTask(server_.url("/f"), 0, 200000, 0);
  auto begin = std::chrono::steady_clock::now();
  {
    CDownloadThreadManager workers(scratch_ / "out.bin", fastTimings());
    RemoteFile remote{200000, "", ""};
    workers.shareWithWorkers(&remote, nullptr, nullptr);
    ASSERT_EQ(workers.createThreads(3), 3);
    workers.dispatchTask(task.get());
    // The 30 ms pause lets the request get under way before the stop is asked for.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    workers.stopIdleThreads();
  }
  // Ending within two seconds shows the destructor joined the busy worker rather than waiting on a
  // sleeping one.
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(2));
  EXPECT_EQ(task->RequestTimes, 1);
  // All 200000 bytes are counted, so the running request finished before its worker ended.
  EXPECT_EQ(task->DownloadedPos, 200000);
}

}  // namespace
}  // namespace qm::test
