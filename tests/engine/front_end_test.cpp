/*
 * Runs the download front end end to end against a local test server and checks what each kind of
 * ending leaves behind: the code SuperDownloadFile returns, the events posted to the sink, the
 * progress calls, the log lines and the files on disk. The fixture builds a new CDownLoadImpl for
 * every call. That front end shares one sink, one progress receiver and one destination path with
 * the others, and takes a network check that answers online unless a test passes its own. Timings
 * start from fastTimings(), and tests raise single limits where the machine's speed could change
 * the result. The last test checks the static address classifier on its own.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "CDownloader.h"
#include "DownLoadImpl.h"
#include "TestServer.h"
#include "TestSupport.h"

namespace qm::test {
namespace {

// One mebibyte, 2^20 bytes. A 3 * kMiB body is 3145728 bytes.
constexpr int64_t kMiB = 1048576;

// Keeps every progress call in arrival order. A mutex guards the vector, and tests read calls only
// after SuperDownloadFile has returned.
class RecordingProgress : public IDownloadProgressReceiver {
 public:
  void setDownloadProgress(int64_t done, int64_t total) override {
    std::lock_guard<std::mutex> guard(lock_);
    calls.emplace_back(done, total);
  }
  std::vector<std::pair<int64_t, int64_t>> calls;

 private:
  std::mutex lock_;
};

class FrontEndTest : public ::testing::Test {
 protected:
  // An empty online function is replaced by one that always answers true. The third argument to
  // SuperDownloadFile is passed as an empty string.
  int download(const std::string& path, std::function<bool()> online = {},
               DownloadSettings timings = fastTimings()) {
    if (!online) online = [] { return true; };
    CDownLoadImpl frontEnd(sink_, &progress_, timings, std::move(online));
    return frontEnd.SuperDownloadFile(server_.url(path), local(), "");
  }
  // The destination file in the test's temp folder. The tests expect the partial state beside it,
  // at local() + ".xml".
  std::string local() const { return scratch_ / "setup.exe"; }

  LogCapture log_;
  TempFolder scratch_;
  TestServer server_;
  RecordingSink sink_;
  RecordingProgress progress_;
};

TEST_F(FrontEndTest, CompleteDownloadReportsItsSpeeds) {
  std::string content = patternBytes(3 * kMiB);
  Route route = serving(content);
  route.trickleChunk = 65536;
  route.trickleDelayMs = 5;
  server_.setRoute("/setup.exe", route);
  // A loaded machine may pause the transfer; that must not add a "NoDownloadSpeed" here.
  DownloadSettings timings = fastTimings();
  timings.noSpeedReportMs = timings.stallLimitMs = 20000;
  auto begin = std::chrono::steady_clock::now();

  // Both limits were raised to 20 s, so only the end of the transfer can stop this call.
  EXPECT_EQ(download("/setup.exe", {}, timings), CDownLoadImpl::kComplete);

  auto elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin).count();
  EXPECT_EQ(readFile(local()), content);
  auto events = sink_.events();
  // Exactly four events in a fixed order: the average rate, the request count, then the lowest and
  // highest rate.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].action, "DownloadRate");
  EXPECT_EQ(events[0].code, 11507);
  EXPECT_EQ(events[0].category, "DownloaderInfo00");
  EXPECT_NE(events[0].label.find(" MB/s"), std::string::npos);
  EXPECT_EQ(events[1].action, "TotalRequestTimes");
  // The request count for this 3 MiB body is expected to be 3.
  EXPECT_EQ(events[1].label, "3");
  EXPECT_EQ(events[1].category, "DownloaderInfo");
  EXPECT_EQ(events[2].action, "DownloadRateMin");
  EXPECT_EQ(events[3].action, "DownloadRateMax");
  EXPECT_NE(events[2].label, "102400.0 MB/s");
  // Each speed summary is logged once, with the same labels the events carry, so the log and the
  // sink agree.
  EXPECT_EQ(log_.count(" Average speed: " + events[0].label), 1u);
  EXPECT_EQ(log_.count(" Download speed range " + events[2].label + " - " + events[3].label), 1u);

  // Progress went to the receiver, in order, folded to the pacing interval.
  ASSERT_FALSE(progress_.calls.empty());
  for (size_t i = 0; i < progress_.calls.size(); ++i) {
    EXPECT_EQ(progress_.calls[i].second, 3 * kMiB);
    if (i > 0) {
      EXPECT_GT(progress_.calls[i].first, progress_.calls[i - 1].first);
    }
  }
  // Progress is paced: at most one call per interval of elapsed time, plus two. For example, with
  // a 100 ms interval, 1000 ms elapsed allows 12 calls.
  EXPECT_LE(static_cast<int64_t>(progress_.calls.size()), elapsedMs / fastTimings().progressIntervalMs + 2);
}

TEST_F(FrontEndTest, FinishedFileNeedsNoRequestAndNoSpeedEvents) {
  std::string content = patternBytes(2 * kMiB);
  server_.setRoute("/setup.exe", serving(content));
  ASSERT_EQ(download("/setup.exe"), CDownLoadImpl::kComplete);
  // Forgets the first download's requests, so only the second call is checked.
  server_.clearRequests();
  RecordingSink quiet;
  // A second front end with no progress receiver and its own sink. It proves a finished file is
  // recognised without any traffic or events.
  CDownLoadImpl again(quiet, nullptr, fastTimings(), [] { return true; });

  EXPECT_EQ(again.SuperDownloadFile(server_.url("/setup.exe"), local()), CDownLoadImpl::kComplete);

  EXPECT_TRUE(server_.gets("/setup.exe").empty());
  EXPECT_TRUE(quiet.events().empty());
}

TEST_F(FrontEndTest, SilentServerPostsNoSpeedOnceThenGivesUp) {
  Route silent = serving(patternBytes(2 * kMiB));
  // With the GET in Stall mode, the download is expected to end as kStalled rather than complete.
  silent.getMode = Route::GetMode::Stall;
  server_.setRoute("/setup.exe", silent);

  EXPECT_EQ(download("/setup.exe"), CDownLoadImpl::kStalled);

  // One NoDownloadSpeed event with an empty label, and nothing else, before the front end gives
  // up.
  ASSERT_EQ(sink_.actions(), std::vector<std::string>{"NoDownloadSpeed"});
  EXPECT_EQ(sink_.events()[0].category, "DownloaderInfo00");
  EXPECT_EQ(sink_.events()[0].label, "");
  // The partial state stays for a later resume.
  EXPECT_TRUE(std::filesystem::exists(local() + ".xml"));
}

// Failing requests are slow under a sanitizer, so these two rely on request counts, not on
// the stall limit running out first.
TEST_F(FrontEndTest, DeliveryHostNeedingTooManyRequestsGivesUp) {
  Route failing = serving(patternBytes(5 * kMiB));
  failing.getMode = Route::GetMode::Close;
  // The "dl." in the path makes the address a delivery host, as the table in
  // CdnOrDlAnywhereInTheAddress shows for "/files/dl.setup.exe".
  server_.setRoute("/dl.setup.exe", failing);
  DownloadSettings timings = fastTimings();
  timings.stallLimitMs = 20000;

  EXPECT_EQ(download("/dl.setup.exe", {}, timings), CDownLoadImpl::kTooManyRequests);

  // The limit is logged once as " > 3 * 5", and at least 16 GETs were made, one more than 3 * 5 =
  // 15.
  EXPECT_EQ(log_.count(" > 3 * 5"), 1u);
  EXPECT_GE(server_.gets("/dl.setup.exe").size(), 16u);
  // Either no event or a single NoDownloadSpeed is accepted, because how long the failing requests
  // take decides whether the no-speed time is reached.
  EXPECT_TRUE(sink_.events().empty() || sink_.actions() == std::vector<std::string>{"NoDownloadSpeed"});
}

TEST_F(FrontEndTest, SameFailuresElsewhereNeverCountAsTooMany) {
  Route failing = serving(patternBytes(5 * kMiB));
  failing.getMode = Route::GetMode::Close;
  server_.setRoute("/setup.exe", failing);
  DownloadSettings timings = fastTimings();
  timings.stallLimitMs = 20000;
  // Ends the call through the network test once far more than 3 x 5 requests failed.
  auto online = [this] { return server_.gets("/setup.exe").size() < 25; };

  // This address holds neither "cdn" nor "dl", so the failures never end the call as
  // kTooManyRequests and "---cdn fail" is never logged.
  EXPECT_EQ(download("/setup.exe", online, timings), CDownLoadImpl::kOffline);

  EXPECT_GE(server_.gets("/setup.exe").size(), 25u);
  EXPECT_EQ(log_.count("---cdn fail"), 0u);
}

TEST_F(FrontEndTest, GoingOfflineEndsTheDownload) {
  Route slow = serving(patternBytes(2 * kMiB));
  slow.trickleChunk = 16384;
  slow.trickleDelayMs = 20;
  server_.setRoute("/setup.exe", slow);
  std::atomic<int> passes{0};
  DownloadSettings timings = fastTimings();
  timings.noSpeedReportMs = timings.stallLimitMs = 20000;

  // The check answers false on its 20th call, when ++passes reaches 20. passes == 20 afterwards
  // shows no check is made after the first false answer.
  EXPECT_EQ(download("/setup.exe", [&] { return ++passes < 20; }, timings), CDownLoadImpl::kOffline);

  EXPECT_EQ(passes.load(), 20);
  EXPECT_TRUE(std::filesystem::exists(local() + ".xml"));
  // Going offline posts no speed events and keeps the .xml state for a resume.
  EXPECT_TRUE(sink_.events().empty());
}

// The product record names a size; a server that serves another one is noted in the log
// (the download itself goes by what the server says).
TEST_F(FrontEndTest, SizeOtherThanExpectedIsLogged) {
  std::string content = patternBytes(3000);
  server_.setRoute("/setup.exe", serving(content));
  CDownLoadImpl frontEnd(sink_, &progress_, fastTimings(), [] { return true; });
  // The record says 2999 bytes while the server serves 3000. The mismatch is logged, and the file
  // is still written with all 3000 bytes.
  frontEnd.expectSize(2999);
  EXPECT_EQ(frontEnd.SuperDownloadFile(server_.url("/setup.exe"), local(), ""), CDownLoadImpl::kComplete);
  EXPECT_EQ(log_.count(" Remote size 3000 differs from the expected size 2999"), 1u);
  EXPECT_EQ(readFile(local()), content);
}

TEST_F(FrontEndTest, FailedSetUpAnswersMinusOne) {
  // An empty body fails the set-up, and no GET is made for the file.
  server_.setRoute("/setup.exe", serving(""));
  EXPECT_EQ(download("/setup.exe"), CDownLoadImpl::kSetUpFailed);
  EXPECT_TRUE(server_.gets("/setup.exe").empty());
}

// A clock the test moves by itself.
class SteppingTicks : public platform::ITickSource {
 public:
  // now() and advance() go through one atomic, so the engine can read the clock while the test
  // thread moves it.
  uint32_t now() const override { return now_.load(); }
  void advance(uint32_t milliseconds) { now_ += milliseconds; }

 private:
  // 0xFFFF0000 wraps after 65536 ms, that is after 131 advances of 500 ms, so a 30 s measurement
  // crosses the wrap.
  std::atomic<uint32_t> now_{0xFFFF0000u};  // across the counter's wrap
};

// The engine measures its durations on the tick source it is given: thirty seconds of
// silence pass on that clock in a fraction of a second, with the product's limits.
TEST_F(FrontEndTest, StallIsMeasuredOnTheInjectedClock) {
  Route silent = serving(patternBytes(kMiB));
  silent.getMode = Route::GetMode::Stall;
  server_.setRoute("/f", silent);
  DownloadSettings settings = fastTimings();
  // Only the two silence limits take the product defaults from a default-built DownloadSettings.
  // All other timings stay fast.
  settings.noSpeedReportMs = DownloadSettings{}.noSpeedReportMs;
  settings.stallLimitMs = DownloadSettings{}.stallLimitMs;
  SteppingTicks ticks;
  std::atomic<bool> done{false};
  // Moves the injected clock 500 ms every 5 ms of real time, 100 times faster, so 30 s of silence
  // passes in about 0.3 s.
  std::thread clock([&] {
    while (!done) {
      ticks.advance(500);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  auto begin = std::chrono::steady_clock::now();
  CDownLoadImpl frontEnd(sink_, &progress_, settings, [] { return true; }, ticks);

  int result = frontEnd.SuperDownloadFile(server_.url("/f"), local(), "");

  // The clock thread is stopped and joined before any check, so it never outlives the ticks object
  // it advances.
  done = true;
  clock.join();
  EXPECT_EQ(result, CDownLoadImpl::kStalled);
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(15));
  EXPECT_EQ(sink_.actions(), std::vector<std::string>{"NoDownloadSpeed"});
}

TEST(DeliveryHostTest, CdnOrDlAnywhereInTheAddress) {
  const std::pair<const char*, bool> table[] = {
      {"http://cdn.example.com/setup.exe", true},
      {"http://dl.example.com/setup.exe", true},
      {"http://example.com/cdn/setup.exe", true},
      {"http://example.com/files/dl.setup.exe", true},
      {"http://example.com/setup.exe", false},
      {"http://example.com/CDN/setup.exe", false},
      {"http://example.com/dl/setup.exe", false},
  };
  // The table shows the match is case sensitive ("CDN" is not matched), and "dl/" is not matched
  // while "dl." is.
  for (auto& [url, expected] : table) EXPECT_EQ(CDownLoadImpl::isDeliveryHost(url), expected) << url;
}

}  // namespace
}  // namespace qm::test
