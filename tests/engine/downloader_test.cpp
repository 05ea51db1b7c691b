#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "CDownloader.h"
#include "TestServer.h"
#include "TestSupport.h"

namespace qm::test {
namespace {

constexpr int64_t kMiB = 1048576;

// Waits (bounded) for the downloader to stop by itself.
bool finishes(CDownloader& downloader, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (downloader.state() != CDownloader::DownloadStop) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  downloader.waitForControlThread();
  return true;
}

// Waits (bounded) until the downloader has published `downloaded` bytes and then run
// `cycles` more control cycles, each of which checks whether to save the task-info file.
bool settles(CDownloader& downloader, int64_t downloaded, int cycles = 2) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  auto late = [&] { return std::chrono::steady_clock::now() > deadline; };
  while (downloader.info().downloaded != downloaded) {
    if (late()) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  // The tick of the record moves once per cycle that updates it, and the save check of a
  // cycle comes before its update.
  for (int i = 0; i < cycles; ++i) {
    uint32_t tick = downloader.info().tick;
    while (downloader.info().tick == tick) {
      if (late()) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  return true;
}

// The first DownloadedPos in a task-info text, -1 when there is none (no file yet).
int64_t savedPosition(const std::string& saved) {
  const std::string tag = "<DownloadedPos>";
  size_t at = saved.find(tag);
  return at == std::string::npos ? -1 : std::stoll(saved.substr(at + tag.size()));
}

class DownloaderTest : public ::testing::Test {
 protected:
  std::unique_ptr<CDownloader> downloader(const std::string& path, int workers = 10) {
    return std::make_unique<CDownloader>(server_.url(path), local(), info(), workers, fastTimings());
  }
  std::string local() const { return scratch_ / "file.bin"; }
  std::string info() const { return scratch_ / "file.bin.xml"; }

  LogCapture log_;
  TempFolder scratch_;
  TestServer server_;
};

TEST_F(DownloaderTest, DownloadsTheWholeFileAndStopsByItself) {
  std::string content = patternBytes(3 * kMiB + kMiB / 2);
  server_.setRoute("/f", serving(content));
  auto download = downloader("/f");
  ASSERT_EQ(download->downloadInit(false), errorcode::Success);
  download->start();

  ASSERT_TRUE(finishes(*download));

  EXPECT_EQ(readFile(local()), content);
  EXPECT_TRUE(download->dispatched());
  DownloadInfo progress = download->info();
  EXPECT_EQ(progress.requestTimes, static_cast<int32_t>(server_.gets("/f").size()));
  EXPECT_EQ(progress.requestTimes, 3);
  EXPECT_GE(progress.downloaded, static_cast<int64_t>(content.size()));
  EXPECT_DOUBLE_EQ(progress.percent, 100.0);
  EXPECT_EQ(log_.count(" Download will stop"), 1u);
  EXPECT_EQ(log_.count(" Stopping Download,Update DownloadInfo"), 1u);
  EXPECT_EQ(log_.count(" Download Stopped！"), 1u);
  EXPECT_EQ(log_.count("Mission Failed"), 0u);
  std::string saved = readFile(info());
  EXPECT_EQ(saved.find("<TaskStatus>0"), std::string::npos);
  EXPECT_EQ(saved.find("<TaskStatus>2"), std::string::npos);
}

TEST_F(DownloaderTest, CompletedTaskInfoNeedsNoRequest) {
  std::string content = patternBytes(2 * kMiB);
  server_.setRoute("/f", serving(content));
  {
    auto first = downloader("/f");
    ASSERT_EQ(first->downloadInit(false), errorcode::Success);
    first->start();
    ASSERT_TRUE(finishes(*first));
  }
  server_.clearRequests();
  auto second = downloader("/f");
  ASSERT_EQ(second->downloadInit(false), errorcode::Success);
  second->start();

  ASSERT_TRUE(finishes(*second));

  EXPECT_FALSE(second->dispatched());
  EXPECT_TRUE(server_.gets("/f").empty());
  EXPECT_EQ(readFile(local()), content);
}

TEST_F(DownloaderTest, ResumeRequestsOnlyWhatIsMissing) {
  std::string content = patternBytes(4 * kMiB);
  server_.setRoute("/f", serving(content));
  {
    CDownloadTaskManager tasks(server_.url("/f"), local(), info(), fastTimings());
    ASSERT_EQ(tasks.generateDownloadTask(), errorcode::Success);
    // Ranges 1 and 3 are done, range 2 is half done; the file holds exactly those bytes.
    std::string partial(content.size(), '\0');
    for (int64_t i : {0, 2}) {
      tasks.task(i)->DownloadedPos = tasks.task(i)->EndPos;
      tasks.task(i)->TaskStatus = Task::Completed;
      partial.replace(i * kMiB, kMiB, content, i * kMiB, kMiB);
    }
    tasks.task(1)->DownloadedPos = kMiB + kMiB / 2;
    tasks.task(1)->TaskStatus = Task::Attempted;
    partial.replace(kMiB, kMiB / 2, content, kMiB, kMiB / 2);
    partial.resize(3 * kMiB);
    writeFile(local(), partial);
    tasks.saveTaskInfo();
  }
  auto download = downloader("/f");
  ASSERT_EQ(download->downloadInit(false), errorcode::Success);
  download->start();

  ASSERT_TRUE(finishes(*download));

  EXPECT_EQ(readFile(local()), content);
  std::vector<std::string> ranges;
  for (auto& request : server_.gets("/f")) ranges.push_back(request.range);
  std::sort(ranges.begin(), ranges.end());
  EXPECT_EQ(ranges, (std::vector<std::string>{"bytes=1572864-2097151", "bytes=3145728-4194304"}));
}

// The first and last byte a Range header asks for.
std::pair<int64_t, int64_t> askedBytes(const std::string& range) {
  size_t dash = range.find('-');
  return {std::stoll(range.substr(6, dash - 6)), std::stoll(range.substr(dash + 1))};
}

// Adjacent untouched tasks come with one request: each request starts and ends on task
// boundaries, together they ask for every byte once, and every task completes on its own.
TEST_F(DownloaderTest, AdjacentTasksComeWithOneRequestPerRun) {
  const int64_t size = 8 * kMiB + 100;
  std::string content = patternBytes(static_cast<size_t>(size));
  server_.setRoute("/f", serving(content));
  auto download = downloader("/f", 2);
  ASSERT_EQ(download->downloadInit(false), errorcode::Success);
  download->start();

  ASSERT_TRUE(finishes(*download));

  EXPECT_EQ(readFile(local()), content);
  auto gets = server_.gets("/f");
  // The first run alone is half the file (the first worker's share).
  EXPECT_LE(gets.size(), 5u);
  EXPECT_EQ(download->info().requestTimes, static_cast<int32_t>(gets.size()));
  int64_t asked = 0;
  for (auto& request : gets) {
    auto [first, last] = askedBytes(request.range);
    EXPECT_EQ(first % kMiB, 0) << request.range;
    // The last task's end is the file's length, the others end before a mebibyte boundary.
    EXPECT_TRUE(last == size || (last + 1) % kMiB == 0) << request.range;
    asked += std::min(last + 1, size) - first;
  }
  EXPECT_EQ(asked, size);
  std::string saved = readFile(info());
  EXPECT_EQ(saved.find("<TaskStatus>0"), std::string::npos);
  EXPECT_EQ(saved.find("<TaskStatus>2"), std::string::npos);
}

// The connection drops in the middle of every answer: the tasks the body went past are
// complete, the next request starts where the body stopped and covers the rest of the
// run, and the file ends whole.
TEST_F(DownloaderTest, CutRunGoesOnWhereItsBodyStopped) {
  std::string content = patternBytes(4 * kMiB);
  Route dropping = serving(content);
  dropping.dropAfterBytes = kMiB + kMiB / 2;
  server_.setRoute("/f", dropping);
  auto download = downloader("/f", 1);
  ASSERT_EQ(download->downloadInit(false), errorcode::Success);
  download->start();

  ASSERT_TRUE(finishes(*download));

  EXPECT_EQ(readFile(local()), content);
  std::vector<std::string> ranges;
  for (auto& request : server_.gets("/f")) ranges.push_back(request.range);
  EXPECT_EQ(ranges, (std::vector<std::string>{"bytes=0-4194304", "bytes=1572864-4194304",
                                              "bytes=3145728-4194304"}));
  EXPECT_EQ(readFile(info()).find("<TaskStatus>2"), std::string::npos);
  EXPECT_EQ(log_.count("Mission Failed"), 0u);
}

// Stopped in the middle of a run, the task-info file keeps each task's own progress, and
// the next run asks only for what is missing, again as one request.
TEST_F(DownloaderTest, StoppedRunKeepsEachTasksProgress) {
  std::string content = patternBytes(4 * kMiB);
  Route gated = serving(content);
  gated.gated = true;
  server_.setRoute("/f", gated);
  DownloadSettings timings = fastTimings();
  timings.transferTimeoutMs = 1000;  // ends the held request after the stop
  {
    CDownloader download(server_.url("/f"), local(), info(), 1, timings);
    ASSERT_EQ(download.downloadInit(false), errorcode::Success);
    download.start();
    server_.release(2 * kMiB + kMiB / 2);
    // Two tasks whole, half of the third, and the one byte each range counts from its start.
    ASSERT_TRUE(settles(download, 2 * kMiB + kMiB / 2 + 2));
    download.stop();
    ASSERT_TRUE(finishes(download));
  }
  std::string saved = readFile(info());
  std::vector<int64_t> positions;
  for (size_t at = saved.find("<DownloadedPos>"); at != std::string::npos; at = saved.find("<DownloadedPos>", at + 1)) {
    positions.push_back(std::stoll(saved.substr(at + 15)));
  }
  EXPECT_EQ(positions, (std::vector<int64_t>{kMiB - 1, 2 * kMiB - 1, 2 * kMiB + kMiB / 2, 3 * kMiB}));

  server_.setRoute("/f", serving(content));
  server_.clearRequests();
  CDownloader resumed(server_.url("/f"), local(), info(), 1, fastTimings());
  ASSERT_EQ(resumed.downloadInit(false), errorcode::Success);
  resumed.start();
  ASSERT_TRUE(finishes(resumed));

  EXPECT_EQ(readFile(local()), content);
  auto gets = server_.gets("/f");
  ASSERT_EQ(gets.size(), 1u);
  EXPECT_EQ(gets[0].range, "bytes=2621440-4194304");
}

// A server that answers every range with the whole file: one stream from byte 0 writes
// it in order, and the file ends byte-exact.
TEST_F(DownloaderTest, ServerIgnoringRangesGetsTheFileInOneStream) {
  std::string content = patternBytes(5 * kMiB + 777);
  Route ignoring = serving(content);
  ignoring.honourRanges = false;
  server_.setRoute("/f", ignoring);
  auto download = downloader("/f", 3);
  ASSERT_EQ(download->downloadInit(false), errorcode::Success);
  download->start();

  ASSERT_TRUE(finishes(*download));

  EXPECT_EQ(readFile(local()), content);
  EXPECT_EQ(log_.count("Mission Failed"), 0u);
  EXPECT_EQ(log_.count(" The server ignores ranges: the file comes in one stream from byte 0"), 1u);
  auto gets = server_.gets("/f");
  ASSERT_FALSE(gets.empty());
  EXPECT_TRUE(gets.back().range.empty());
  // The ranges asked before the server showed itself, and then the one stream.
  EXPECT_LE(gets.size(), 4u);
  EXPECT_EQ(readFile(info()).find("<TaskStatus>0"), std::string::npos);
}

TEST_F(DownloaderTest, ShrunkFileOnTheServerLeavesNoStaleTail) {
  server_.setRoute("/f", serving(patternBytes(3 * kMiB, 1)));
  {
    auto first = downloader("/f");
    ASSERT_EQ(first->downloadInit(false), errorcode::Success);
    first->start();
    ASSERT_TRUE(finishes(*first));
  }
  std::string smaller = patternBytes(kMiB + 300, 2);
  server_.setRoute("/f", serving(smaller));
  auto second = downloader("/f");
  ASSERT_EQ(second->downloadInit(false), errorcode::Success);
  second->start();

  ASSERT_TRUE(finishes(*second));

  EXPECT_EQ(log_.count(" taskinfo file error"), 1u);
  EXPECT_EQ(readFile(local()), smaller);
}

// A gated server holds the one request open while the test moves the progress step by
// step; after each step the file on disk shows whether the downloader saved it. Only a
// step past another tenth may rewrite it; every other cycle leaves it byte for byte.
TEST_F(DownloaderTest, TaskInfoIsSavedOncePerFurtherTenthOfProgress) {
  constexpr int64_t kSize = 2000000;  // one range; the counted progress is the bytes plus one
  std::string content = patternBytes(kSize);
  Route paced = serving(content);
  paced.gated = true;
  server_.setRoute("/f", paced);
  DownloadSettings timings = fastTimings();
  timings.transferTimeoutMs = 30000;  // the request stays open across all the steps
  CDownloader download(server_.url("/f"), local(), info(), 1, timings);
  ASSERT_EQ(download.downloadInit(false), errorcode::Success);
  ASSERT_EQ(download.taskCount(), 1u);
  download.start();

  struct Step {
    int64_t released;  // body bytes the server has sent
    double percent;
    bool saved;
  };
  const Step steps[] = {
      {0, 0.00, false},       // nothing yet: 0 % is not past anything
      {19999, 1.00, true},    // first progress above 0 %
      {199999, 10.00, false}, // reaching a tenth is not passing it
      {200199, 10.01, true},
      {389999, 19.50, false},
      {699999, 35.00, true},  // two tenths at once: one save per cycle, two cycles
      {797999, 39.90, false}, // both were counted, so nothing is owed within this tenth
      {799999, 40.00, false},
      {809999, 40.50, true},
  };
  std::string before = readFile(info());
  for (const Step& step : steps) {
    server_.release(step.released);
    int64_t timeBefore = download.info().downloadTime;
    ASSERT_TRUE(settles(download, step.released + 1)) << step.released;
    EXPECT_DOUBLE_EQ(download.info().percent, step.percent) << step.released;
    // The cycles ran and counted time, which every save writes into the file.
    EXPECT_GT(download.info().downloadTime, timeBefore) << step.released;
    std::string now = readFile(info());
    if (step.saved) {
      EXPECT_EQ(savedPosition(now), step.released);
    } else {
      EXPECT_EQ(now, before) << step.released;
    }
    before = now;
  }
  EXPECT_EQ(download.state(), CDownloader::DownloadRun);

  server_.release(kSize);
  ASSERT_TRUE(finishes(download));

  EXPECT_EQ(readFile(local()), content);
  EXPECT_EQ(server_.gets("/f").size(), 1u);
  std::string saved = readFile(info());
  EXPECT_EQ(savedPosition(saved), kSize);
  EXPECT_EQ(saved.find("<TaskStatus>0"), std::string::npos);
  EXPECT_EQ(log_.count("Mission Failed"), 0u);
}

TEST_F(DownloaderTest, UnopenableLocalFileFailsTheSetUp) {
  server_.setRoute("/f", serving(patternBytes(1000)));
  CDownloader download(server_.url("/f"), scratch_ / "no/such/folder/file.bin",
                       scratch_ / "no/such/folder/file.bin.xml", 10, fastTimings());
  EXPECT_EQ(download.downloadInit(false), errorcode::OpenLocalFileFail);
  download.stop();
  download.waitForControlThread();
  EXPECT_TRUE(server_.requests().empty());
}

TEST_F(DownloaderTest, FailedSetUpKeepsTheEarlierTaskInfoFile) {
  server_.setRoute("/f", serving(patternBytes(2 * kMiB)));
  {
    CDownloadTaskManager tasks(server_.url("/f"), local(), info(), fastTimings());
    ASSERT_EQ(tasks.generateDownloadTask(), errorcode::Success);
    tasks.task(0)->DownloadedPos = 5000;
    tasks.saveTaskInfo();
  }
  std::string earlier = readFile(info());
  server_.setRoute("/f", serving(""));  // the size probe now fails

  auto download = downloader("/f");
  EXPECT_EQ(download->downloadInit(false), errorcode::GetContentLengthFail);
  download->stop();
  download->waitForControlThread();

  EXPECT_EQ(log_.count(" [Error]: error to loadDownloadTask"), 1u);
  EXPECT_EQ(readFile(info()), earlier);
}

TEST_F(DownloaderTest, ProgressRecordFollowsTheTasks) {
  writeFile(info(),
            "<TaskInfo>\n    <TasksCount>1</TasksCount>\n    <ContentLength>10000</ContentLength>\n"
            "    <DownloadTime>0</DownloadTime>\n    <Task>\n        <StartPos>0</StartPos>\n"
            "        <EndPos>10000</EndPos>\n        <DownloadedPos>1233</DownloadedPos>\n"
            "        <TaskStatus>2</TaskStatus>\n        <TaskId>1</TaskId>\n    </Task>\n</TaskInfo>\n");
  server_.setRoute("/f", serving(patternBytes(10000)));
  writeFile(local(), patternBytes(1233));
  auto download = downloader("/f");
  EXPECT_EQ(download->info().speed, "0.0B/S");
  EXPECT_EQ(download->info().averageSpeed, "0.0B/S");
  ASSERT_EQ(download->downloadInit(false), errorcode::Success);

  download->updateDownloadInfo();
  EXPECT_EQ(download->info().downloaded, 1234);
  EXPECT_DOUBLE_EQ(download->info().percent, 12.34);
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  download->updateDownloadInfo();
  EXPECT_EQ(download->info().speed, "0.00B/S");
  EXPECT_GT(download->info().downloadTime, 0);
}

TEST(SizeTextTest, NumbersWithTheirUnit) {
  const std::pair<int64_t, const char*> table[] = {
      {1536, "1.5K"},   {1025, "1K"},     {1024, "1024B"},          {2621440, "2.5M"},
      {1048577, "1M"},  {500, "500B"},    {0, "0.00B"},             {-5, "0.00B"},
      {1048576, "1024K"}, {1073741824 + 524288, "1G"}, {3LL * 1073741824 + 268435456, "3.25G"},
      {1048576 + 1023 * 1024, "1.99M"}};
  for (auto& [bytes, text] : table) EXPECT_EQ(sizeToText(bytes), text) << bytes;
}

TEST(SizeTextTest, UnitGroupsUseStrictComparisons) {
  EXPECT_EQ(sizeToUnits(1048576), "1024K");
  EXPECT_EQ(sizeToUnits(1024), "1024B");
  EXPECT_EQ(sizeToUnits(1073741824LL + 1048576 + 1024 + 1 + 1048576), "1G2M1K1B");
  EXPECT_EQ(sizeToUnits(0), "");
}

// A failed range is not asked again at once: against a server that answers 503 to every
// request, or one that went away, the download keeps trying at a paced rate instead of
// thousands of requests a second.
TEST_F(DownloaderTest, FailedRangesWaitBeforeTheyAreAskedAgain) {
  struct Case {
    const char* what;
    bool vanish;
  };
  for (const Case& row : {Case{"503 to every range", false}, Case{"server gone", true}}) {
    SCOPED_TRACE(row.what);
    TestServer server;
    std::string content = patternBytes(6 * kMiB);
    Route route = serving(content);
    if (!row.vanish) route.getMode = Route::GetMode::Unavailable;
    server.setRoute("/f", route);
    DownloadSettings settings = fastTimings();
    settings.retry = RetryTimings{50, 400, 3};
    CDownloader download(server.url("/f"), local() + row.what, info() + row.what, 3, settings);
    ASSERT_EQ(download.downloadInit(false), errorcode::Success);
    if (row.vanish) server.stop();
    download.start();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    int32_t requests = download.info().requestTimes;
    download.stop();
    download.waitForControlThread();

    // Three at once, then one probe after 50, 100, 200, 400, 400... ms: about ten.
    EXPECT_GE(requests, 4);
    EXPECT_LE(requests, 20);
    EXPECT_EQ(download.state(), CDownloader::DownloadStop);
  }
}

// The task-info file says the download is complete, but the file is gone or cut short:
// the download goes on from what is really on disk, never "already complete".
TEST_F(DownloaderTest, TaskInfoIsBelievedOnlyAsFarAsTheLocalFileGoes) {
  std::string content = patternBytes(4 * kMiB + 100);
  server_.setRoute("/f", serving(content));
  {
    auto first = downloader("/f");
    ASSERT_EQ(first->downloadInit(false), errorcode::Success);
    first->start();
    ASSERT_TRUE(finishes(*first));
  }
  std::string complete = readFile(info());
  struct Case {
    const char* what;
    int64_t keep;  // bytes left in the local file; -1: the file deleted
    size_t requests;
  };
  const Case table[] = {
      {"deleted", -1, 4},
      {"cut inside the third range", 2 * kMiB + 5, 2},
      {"cut at a range's end", 3 * kMiB, 1},
  };
  for (const Case& row : table) {
    SCOPED_TRACE(row.what);
    writeFile(info(), complete);
    if (row.keep < 0) {
      std::filesystem::remove(local());
    } else {
      std::filesystem::resize_file(local(), static_cast<uintmax_t>(row.keep));
    }
    server_.clearRequests();
    auto again = downloader("/f");
    ASSERT_EQ(again->downloadInit(false), errorcode::Success);
    again->start();
    ASSERT_TRUE(finishes(*again));

    EXPECT_TRUE(again->dispatched());
    EXPECT_EQ(readFile(local()), content);
    EXPECT_EQ(server_.gets("/f").size(), row.requests);
  }
}

// The file is replaced on the server while it downloads: the answers for the later
// ranges belong to the new version, so the download starts over and ends with the new
// file whole, never a mix. With an ETag the If-Range header shows the change; without
// validators the size in Content-Range does.
// Two connections wait at the gate here, so the server must hand out exactly the bytes
// released in all, or the exact count below is never reached.
TEST_F(DownloaderTest, FileReplacedOnTheServerStartsTheDownloadOver) {
  struct Case {
    const char* what;
    const char* etag;
    int64_t newSize;
  };
  const Case table[] = {
      {"same size, new ETag", "\"v1\"", 6 * kMiB},
      {"new size, no validators", "", 6 * kMiB + 4096},
  };
  for (const Case& row : table) {
    SCOPED_TRACE(row.what);
    TestServer server;
    std::string oldContent = patternBytes(6 * kMiB, 1);
    std::string newContent = patternBytes(static_cast<size_t>(row.newSize), 2);
    Route old = serving(oldContent);
    old.etag = row.etag;
    old.gated = true;
    server.setRoute("/f", old);
    std::filesystem::remove(local());
    std::filesystem::remove(info());
    // A request per task, so ranges are asked after the swap (two runs would cover the
    // whole file before it, each from one version).
    DownloadSettings settings = fastTimings();
    settings.maxRunTasks = 1;
    CDownloader download(server.url("/f"), local(), info(), 2, settings);
    ASSERT_EQ(download.downloadInit(false), errorcode::Success);
    download.start();
    server.release(kMiB / 2);
    ASSERT_TRUE(settles(download, kMiB / 2 + 6));

    Route replaced = serving(newContent);
    if (*row.etag) replaced.etag = "\"v2\"";
    server.setRoute("/f", replaced);
    server.release(int64_t{1} << 40);
    ASSERT_TRUE(finishes(download));

    EXPECT_EQ(download.restarts(), 1);
    EXPECT_EQ(download.contentLength(), row.newSize);
    EXPECT_EQ(readFile(local()), newContent);
    EXPECT_EQ(log_.count(" The file changed on the server: starting over (1)"), static_cast<size_t>(&row - table) + 1);
    if (*row.etag) {
      auto gets = server.gets("/f");
      EXPECT_EQ(gets.front().ifRange, "\"v1\"");
      EXPECT_EQ(gets.back().ifRange, "\"v2\"");
    }
  }
}

}  // namespace
}  // namespace qm::test
