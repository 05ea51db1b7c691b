/*
 * Drives CDownloadTaskManager against a local TestServer. generateDownloadTask probes the address
 * for a size and tiles the file into one-MiB ranges, the last taking the remainder. popTask and
 * popRun hand tasks out as Running, requeueTasks returns unfinished ones, and saveTaskInfo and
 * loadDownloadTask write and read the XML task-info file a later run resumes from. Within one
 * test, the server routes, the scratch folder and the captured log carry state from one manager to
 * the next.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "CDownloadTaskManager.h"
#include "TestServer.h"
#include "TestSupport.h"

namespace qm::test {
namespace {

constexpr int64_t kMiB = 1048576;

class TaskManagerTest : public ::testing::Test {
 protected:
  // Every manager uses the same file.bin and task-info path, so a later manager in a test sees
  // what an earlier one saved.
  CDownloadTaskManager manager(const std::string& path) {
    return CDownloadTaskManager(server_.url(path), scratch_ / "file.bin", infoPath(), fastTimings());
  }
  std::string infoPath() const { return scratch_ / "file.bin.xml"; }

  LogCapture log_;
  TempFolder scratch_;
  TestServer server_;
};

struct Tiling {
  int64_t size;
  std::vector<std::pair<int64_t, int64_t>> ranges;
};

TEST_F(TaskManagerTest, GeneratedTasksTileTheFile) {
  // Read from the rows: the task count is the size divided by one MiB, rounded down but at least
  // one. Each task but the last ends one byte before the next starts, and the last ends at the
  // size itself; 3.5 MiB gives three tasks, the third from 2097152 to 3670016.
  const Tiling table[] = {
      {500, {{0, 500}}},
      {kMiB, {{0, kMiB}}},
      {2 * kMiB - 1, {{0, 2 * kMiB - 1}}},
      {2 * kMiB, {{0, kMiB - 1}, {kMiB, 2 * kMiB}}},
      {3 * kMiB + kMiB / 2, {{0, kMiB - 1}, {kMiB, 2 * kMiB - 1}, {2 * kMiB, 3 * kMiB + kMiB / 2}}},
  };
  for (const Tiling& row : table) {
    server_.setRoute("/f", serving(std::string(static_cast<size_t>(row.size), 'x')));
    CDownloadTaskManager tasks = manager("/f");
    ASSERT_EQ(tasks.generateDownloadTask(), errorcode::Success) << row.size;
    EXPECT_EQ(tasks.contentLength(), row.size);
    ASSERT_EQ(tasks.taskListSize(), row.ranges.size()) << row.size;
    EXPECT_EQ(tasks.tasksCount(), static_cast<int32_t>(row.ranges.size()));
    for (size_t i = 0; i < row.ranges.size(); ++i) {
      DownloadTask* task = tasks.task(i);
      EXPECT_EQ(task->TaskId, static_cast<int32_t>(i + 1));
      EXPECT_EQ(task->StartPos, row.ranges[i].first) << row.size << " task " << i;
      EXPECT_EQ(task->EndPos, row.ranges[i].second) << row.size << " task " << i;
      EXPECT_EQ(task->DownloadedPos, task->StartPos);
      EXPECT_EQ(task->TaskStatus, Task::New);
      EXPECT_EQ(task->LastTask, i + 1 == row.ranges.size());
    }
  }
}

TEST_F(TaskManagerTest, FreshTasksAreHandedOutFromTheLastRange) {
  server_.setRoute("/f", serving(std::string(3 * kMiB, 'x')));
  CDownloadTaskManager tasks = manager("/f");
  ASSERT_EQ(tasks.generateDownloadTask(), errorcode::Success);

  std::vector<int32_t> order;
  // popTask gives null once nothing is queued, which ends the loop.
  while (Task* task = tasks.popTask()) {
    EXPECT_EQ(task->TaskStatus, Task::Running);
    order.push_back(task->TaskId);
  }
  EXPECT_EQ(order, (std::vector<int32_t>{3, 2, 1}));
  // Tasks still Running keep the download unfinished though nothing is left to pop.
  EXPECT_TRUE(tasks.hasUnfinishedTasks());

  // Attempted and New go back in list order; Completed and Running stay.
  tasks.task(2)->TaskStatus = Task::Attempted;  // popped first
  tasks.task(1)->TaskStatus = Task::Completed;
  tasks.task(0)->TaskStatus = Task::Attempted;
  // Task 2, marked Completed, is not queued again, so the queue is empty after tasks 1 and 3.
  tasks.requeueTasks();
  EXPECT_EQ(tasks.popTask()->TaskId, 1);
  EXPECT_EQ(tasks.popTask()->TaskId, 3);
  EXPECT_EQ(tasks.popTask(), nullptr);
}

// A run is adjacent tasks of the file that one request can cover without a gap and
// without fetching a byte twice: only its first task may have progress, and a complete
// task, or one that may not go yet, is never part of a longer run.
TEST_F(TaskManagerTest, AdjacentTasksAreHandedOutAsRuns) {
  struct Case {
    const char* what;
    std::vector<int32_t> partial;   // progress inside the range
    std::vector<int32_t> complete;  // DownloadedPos at EndPos, not yet marked
    std::vector<int32_t> held;      // may not go (waiting after a failure)
    size_t maxTasks;
    std::vector<std::vector<int32_t>> runs;
  };
  // maxTasks caps a run, and runs are taken from the end of the file: six fresh tasks with a cap
  // of four give 3 to 6 first, then 1 and 2.
  const Case table[] = {
      {"fresh tasks", {}, {}, {}, 4, {{3, 4, 5, 6}, {1, 2}}},
      {"one task per run", {}, {}, {}, 1, {{6}, {5}, {4}, {3}, {2}, {1}}},
      {"a partial task starts a run", {4}, {}, {}, 6, {{4, 5, 6}, {1, 2, 3}}},
      {"a complete task goes alone", {}, {2}, {}, 6, {{3, 4, 5, 6}, {2}, {1}}},
      {"a held task splits the runs", {}, {}, {5}, 6, {{6}, {1, 2, 3, 4}}},
  };
  server_.setRoute("/f", serving(std::string(6 * kMiB, 'x')));
  for (const Case& row : table) {
    SCOPED_TRACE(row.what);
    CDownloadTaskManager tasks = manager("/f");
    ASSERT_EQ(tasks.generateDownloadTask(), errorcode::Success);
    // Ten bytes in make the task partial, so it may only open a run.
    for (int32_t id : row.partial) tasks.task(id - 1)->DownloadedPos = tasks.task(id - 1)->StartPos + 10;
    for (int32_t id : row.complete) tasks.task(id - 1)->DownloadedPos = tasks.task(id - 1)->EndPos;
    auto mayGo = [&](const Task& task) {
      return std::find(row.held.begin(), row.held.end(), task.TaskId) == row.held.end();
    };
    std::vector<std::vector<int32_t>> runs;
    // An empty run means nothing more may go; a held task is never handed out, so the loop ends
    // with it still queued.
    for (auto run = tasks.popRun(mayGo, row.maxTasks); !run.empty(); run = tasks.popRun(mayGo, row.maxTasks)) {
      runs.emplace_back();
      for (DownloadTask* task : run) {
        EXPECT_EQ(task->TaskStatus, Task::Running);
        runs.back().push_back(task->TaskId);
      }
    }
    EXPECT_EQ(runs, row.runs);
  }
}

// A run that comes back unfinished (the transfer was cut in its second task) goes back
// in file order, so what is left of it is one run again, after the task it completed.
TEST_F(TaskManagerTest, RestOfAnUnfinishedRunIsOneRunAgain) {
  server_.setRoute("/f", serving(std::string(5 * kMiB, 'x')));
  CDownloadTaskManager tasks = manager("/f");
  ASSERT_EQ(tasks.generateDownloadTask(), errorcode::Success);
  auto any = [](const Task&) { return true; };
  // Five tasks with a cap of four give tasks 2 to 5, taken from the end: run[0] is task 2 and
  // run[1] is task 3.
  std::vector<DownloadTask*> run = tasks.popRun(any, 4);
  ASSERT_EQ(run.size(), 4u);
  run[0]->DownloadedPos = run[0]->EndPos;
  run[1]->DownloadedPos = run[1]->StartPos + 7;
  // Only tasks marked Attempted or New are put back by requeueTasks.
  for (DownloadTask* task : run) task->TaskStatus = Task::Attempted;
  tasks.requeueTasks();
  // Task 2 waits only to be marked Completed: it takes no share of the work.
  EXPECT_EQ(tasks.pendingCount(), 5u);
  // Task 1, still New, and tasks 3 to 5.
  EXPECT_EQ(tasks.tasksWaitingForBytes(), 4u);

  std::vector<int32_t> again;
  for (DownloadTask* task : tasks.popRun(any, 4)) again.push_back(task->TaskId);
  EXPECT_EQ(again, (std::vector<int32_t>{3, 4, 5}));
  // Task 2 whole, task 3's seven bytes, and the one byte each range counts from the start.
  EXPECT_EQ(tasks.downloadedSize(), kMiB + 7 + 4);
}

TEST_F(TaskManagerTest, MissingSizeFailsTheSetUp) {
  // An empty body gives a size of 0, which counts as no size.
  server_.setRoute("/empty", serving(""));
  CDownloadTaskManager empty = manager("/empty");
  EXPECT_EQ(empty.generateDownloadTask(), errorcode::GetContentLengthFail);
  EXPECT_EQ(empty.taskListSize(), 0u);

  // A stopped server leaves an address nothing answers at, the other way to get no size.
  TestServer gone;
  std::string address = gone.url("/f");
  gone.stop();
  CDownloadTaskManager unreachable(address, scratch_ / "x", infoPath(), fastTimings());
  EXPECT_EQ(unreachable.generateDownloadTask(), errorcode::GetContentLengthFail);
  // Both managers log the failure and the zero size, hence two of each.
  EXPECT_EQ(log_.count(" [Error]: Get ContentLength Fail"), 2u);
  EXPECT_EQ(log_.count(" Get Contentlength = 0"), 2u);
}

// An error page has a length too, but it is not the file: only a success answer gives a
// size, and the status and address are kept for the caller's message.
TEST_F(TaskManagerTest, ErrorAnswerGivesNoSize) {
  for (int status : {404, 403, 503}) {
    // The error page's body is 777 bytes, so a size taken from it would show as 777 in the log,
    // which the last check rules out.
    Route missing = serving(std::string(777, 'e'));
    missing.status = status;
    server_.setRoute("/f", missing);
    CDownloadTaskManager tasks = manager("/f");
    EXPECT_EQ(tasks.generateDownloadTask(), errorcode::GetContentLengthFail) << status;
    EXPECT_EQ(tasks.probeAnswer().status, status);
    EXPECT_EQ(tasks.probeAnswer().address, server_.url("/f"));
    EXPECT_EQ(log_.count(" [Error]: HTTP " + std::to_string(status) + " from " + server_.url("/f")), 1u);
  }
  EXPECT_EQ(log_.count(" Get Contentlength = 777"), 0u);
}

// The task count is 32 bits: a size of 2^31 MiB or more cannot be tiled and is refused
// instead of giving a download without tasks.
TEST_F(TaskManagerTest, SizeBeyondTheTaskListIsRefused) {
  Route huge = serving("x");
  // 2^31 MiB is 2^51 bytes; at one task per MiB that needs 2^31 tasks, one more than the largest
  // int32_t.
  huge.headLength = (int64_t{1} << 31) * kMiB;
  server_.setRoute("/f", huge);
  CDownloadTaskManager tasks = manager("/f");
  EXPECT_EQ(tasks.generateDownloadTask(), errorcode::GetContentLengthFail);
  EXPECT_EQ(tasks.taskListSize(), 0u);
  EXPECT_EQ(log_.count(" needs more tasks than a task list holds"), 1u);
}

TEST_F(TaskManagerTest, RedirectChainEndsOnTheLastAddress) {
  Route first;
  first.location = server_.url("/second");
  Route second;
  // Relative, so it must be resolved against the address that sent it.
  second.location = "/third";  // relative
  server_.setRoute("/first", first);
  server_.setRoute("/second", second);
  server_.setRoute("/third", serving(std::string(kMiB + 10, 'x')));
  CDownloadTaskManager tasks = manager("/first");

  ASSERT_EQ(tasks.generateDownloadTask(), errorcode::Success);

  // Both the manager and the tasks it builds carry the final address, not the first one.
  EXPECT_EQ(tasks.remotePath(), server_.url("/third"));
  EXPECT_EQ(tasks.contentLength(), kMiB + 10);
  EXPECT_EQ(tasks.task(0)->RemotePath, server_.url("/third"));
}

TEST_F(TaskManagerTest, ContentLocationCountsAsARedirect) {
  Route announced = serving(std::string(100, 'a'));
  announced.contentLocation = server_.url("/real");
  server_.setRoute("/f", announced);
  server_.setRoute("/real", serving(std::string(200, 'b')));
  CDownloadTaskManager tasks = manager("/f");

  // 200 is the length at /real; 100 would mean Content-Location was not followed.
  EXPECT_EQ(tasks.getContentLength(), 200);
  EXPECT_EQ(tasks.remotePath(), server_.url("/real"));
}

TEST_F(TaskManagerTest, RedirectLoopGivesUp) {
  Route loop;
  loop.location = "/loop";
  server_.setRoute("/loop", loop);
  DownloadSettings timings = fastTimings();
  timings.maxRedirects = 5;
  CDownloadTaskManager tasks(server_.url("/loop"), scratch_ / "f", infoPath(), timings);

  EXPECT_EQ(tasks.generateDownloadTask(), errorcode::GetContentLengthFail);
  // The first request plus five followed redirects; the Location of the sixth answer is not
  // followed.
  EXPECT_EQ(server_.requests().size(), 6u);
}

TEST_F(TaskManagerTest, TaskInfoFileHasTheKnownLayout) {
  // The & in the path must come out as &amp; in the XML.
  server_.setRoute("/a&b", serving(std::string(kMiB + kMiB / 2, 'x')));
  CDownloadTaskManager tasks = manager("/a&b");
  ASSERT_EQ(tasks.generateDownloadTask(), errorcode::Success);

  // saveTaskInfo reports success as 1.
  EXPECT_EQ(tasks.saveTaskInfo(), 1);

  // 1.5 MiB is 1572864 bytes, under two MiB, so one task ends at the size; a New task is written
  // with TaskStatus 0.
  std::string expected =
      "<TaskInfo>\n"
      "    <TasksCount>1</TasksCount>\n"
      "    <ContentLength>1572864</ContentLength>\n"
      "    <DownloadTime>0</DownloadTime>\n"
      "    <Task>\n"
      "        <StartPos>0</StartPos>\n"
      "        <EndPos>1572864</EndPos>\n"
      "        <DownloadedPos>0</DownloadedPos>\n"
      "        <RemotePath>" + server_.url("/a&amp;b") + "</RemotePath>\n"
      "        <LocalPath>" + (scratch_ / "file.bin").string() + "</LocalPath>\n"
      "        <TaskStatus>0</TaskStatus>\n"
      "        <TaskId>1</TaskId>\n"
      "        <RequestTimes>0</RequestTimes>\n"
      "    </Task>\n"
      "</TaskInfo>\n";
  EXPECT_EQ(readFile(infoPath()), expected);
}

TEST_F(TaskManagerTest, ResumeRestoresProgressAndResetsRequestCounts) {
  server_.setRoute("/f", serving(std::string(3 * kMiB, 'x')));
  {
    CDownloadTaskManager first = manager("/f");
    ASSERT_EQ(first.generateDownloadTask(), errorcode::Success);
    first.task(0)->DownloadedPos = first.task(0)->EndPos;
    first.task(0)->TaskStatus = Task::Completed;
    first.task(0)->RequestTimes = 4;
    first.task(1)->DownloadedPos = kMiB + 1000;
    first.task(1)->TaskStatus = Task::Attempted;
    first.task(1)->RequestTimes = 7;
    // A task saved as Running is handed out again after loading, as the last check shows.
    first.task(2)->TaskStatus = Task::Running;
    // A changed RemotePath shows the saved address is restored, not rebuilt from the manager's
    // own.
    first.task(2)->RemotePath = server_.url("/f") + "?saved";
    first.addDownloadTime(1234);
    first.saveTaskInfo();
  }
  // The local file holds what the task-info file claims.
  writeFile(scratch_ / "file.bin", std::string(kMiB + 1000, 'x'));
  CDownloadTaskManager second = manager("/f");

  ASSERT_EQ(second.loadDownloadTask(), errorcode::Success);

  EXPECT_EQ(log_.count(" Load tasks from file success!"), 1u);
  ASSERT_EQ(second.taskListSize(), 3u);
  // Request counts are not carried over: 4 and 7 were saved, 0 is loaded.
  EXPECT_EQ(second.totalRequestTimes(), 0);
  EXPECT_EQ(second.downloadTime(), 1234);
  EXPECT_EQ(second.task(1)->DownloadedPos, kMiB + 1000);
  EXPECT_EQ(second.task(2)->RemotePath, server_.url("/f") + "?saved");
  // LastTask is absent from the saved layout, so loading must set it again on the final range.
  EXPECT_TRUE(second.task(2)->LastTask);
  EXPECT_EQ(second.downloadedSize(), kMiB + 1001 + 1);
  // The completed range is never handed out again.
  std::vector<int32_t> handedOut;
  while (Task* task = second.popTask()) handedOut.push_back(task->TaskId);
  EXPECT_EQ(handedOut, (std::vector<int32_t>{3, 2}));
}

struct Damage {
  const char* name;
  // Takes the valid task-info text and returns the damaged one.
  std::string (*edit)(std::string);
};

std::string replaceFirst(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  // The text comes back unchanged when from is absent; such a row would load a valid file and fail
  // its log check.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST_F(TaskManagerTest, UnusableTaskInfoFileIsDiscarded) {
  const Damage table[] = {
      {"not xml", [](std::string) { return std::string("garbage <<<"); }},
      {"empty", [](std::string) { return std::string(); }},
      {"other size", [](std::string text) {
         return replaceFirst(text, "<ContentLength>3145728", "<ContentLength>3145729");
       }},
      {"first task not at 0", [](std::string text) {
         return replaceFirst(text, "<StartPos>0</StartPos>", "<StartPos>1048576</StartPos>");
       }},
      {"missing task", [](std::string text) {
         size_t from = text.find("    <Task>");
         // Adding 12 skips the closing tag line, four spaces, seven characters of tag and the
         // newline, so the whole first task block goes.
         size_t to = text.find("    </Task>\n", from) + 12;
         return text.erase(from, to - from);
       }},
      {"position past its range", [](std::string text) {
         // 5000000 is past the first task's end of 1048575.
         return replaceFirst(text, "<DownloadedPos>0</DownloadedPos>", "<DownloadedPos>5000000</DownloadedPos>");
       }},
      {"completed but short", [](std::string text) {
         // Status 1 on the first task, whose position is still at its start, claims a completed
         // range with no bytes.
         return replaceFirst(text, "<TaskStatus>0</TaskStatus>", "<TaskStatus>1</TaskStatus>");
       }},
      {"end at the largest position", [](std::string text) {
         // The largest int64_t value as the first task's end.
         return replaceFirst(text, "<EndPos>1048575</EndPos>", "<EndPos>9223372036854775807</EndPos>");
       }},
  };
  server_.setRoute("/f", serving(std::string(3 * kMiB, 'x')));
  std::string valid;
  {
    CDownloadTaskManager first = manager("/f");
    ASSERT_EQ(first.generateDownloadTask(), errorcode::Success);
    first.saveTaskInfo();
    valid = readFile(infoPath());
  }
  size_t discarded = 0;
  for (const Damage& row : table) {
    // Each row starts from the same valid text, so only its own damage is present.
    writeFile(infoPath(), row.edit(valid));
    CDownloadTaskManager tasks = manager("/f");
    // Discarding the file is not a failure: loading succeeds and falls back to fresh tasks.
    ASSERT_EQ(tasks.loadDownloadTask(), errorcode::Success) << row.name;
    // The log capture spans the whole loop, so the count grows by one per row.
    EXPECT_EQ(log_.count(" taskinfo file error"), ++discarded) << row.name;
    ASSERT_EQ(tasks.taskListSize(), 3u) << row.name;
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(tasks.task(i)->TaskStatus, Task::New) << row.name;
      EXPECT_EQ(tasks.task(i)->DownloadedPos, tasks.task(i)->StartPos) << row.name;
      // Fresh tasks again: one MiB apart, New, and with no progress.
      EXPECT_EQ(tasks.task(i)->StartPos, static_cast<int64_t>(i) * kMiB) << row.name;
    }
  }
}

TEST_F(TaskManagerTest, TaskInfoForAnotherSizeIsDiscardedWhenTheFileChanged) {
  server_.setRoute("/f", serving(std::string(3 * kMiB, 'x')));
  {
    CDownloadTaskManager first = manager("/f");
    ASSERT_EQ(first.generateDownloadTask(), errorcode::Success);
    first.saveTaskInfo();
  }
  // The server now serves half a MiB, so the saved size of 3145728 no longer matches.
  server_.setRoute("/f", serving(std::string(kMiB / 2, 'y')));
  CDownloadTaskManager second = manager("/f");

  ASSERT_EQ(second.loadDownloadTask(), errorcode::Success);

  EXPECT_EQ(log_.count(" taskinfo file error"), 1u);
  EXPECT_EQ(second.contentLength(), kMiB / 2);
  // Half a MiB is under two MiB, so one task.
  EXPECT_EQ(second.taskListSize(), 1u);
}

}  // namespace
}  // namespace qm::test
