/*
 * Tests fetchRange, which sends one ranged GET for a DownloadTask and writes the answer into the
 * file at the task's offsets, against a local test server. The fixture stands in for a worker that
 * is never started. serve() installs a route and records the RemoteFile that a size probe would
 * have found: the body size, ETag and Last-Modified. fetch() then passes that record, and the
 * address of outcome_, so each call overwrites the outcome. The tests check the returned curl
 * code, DownloadedPos, the bytes on disk, the Range header sent and the outcome class. The
 * remaining tests cover CLibcurlTool's error logging, its header and body requests, its refusal of
 * non-web addresses, and how redirect targets are resolved.
 */
#include <gtest/gtest.h>

#include <curl/curl.h>

#include "CDownloadTaskManager.h"
#include "CDownloadThread.h"
#include "CLibcurlTool.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UrlReference.h"

namespace qm::test {
namespace {

constexpr int64_t kMiB = 1048576;

// One ranged request through a worker that is never started: the test plays the worker.
class RangeTransferTest : public ::testing::Test {
 protected:
  // Each test writes to file.bin in its own temp folder.
  void SetUp() override { path_ = scratch_ / "file.bin"; }

  // A fresh task has DownloadedPos equal to start, so nothing counts as downloaded yet. The caller
  // owns it through the unique_ptr.
  std::unique_ptr<DownloadTask> makeTask(int id, int64_t start, int64_t end, bool last) {
    auto task = std::make_unique<DownloadTask>();
    task->TaskId = id;
    task->StartPos = start;
    task->EndPos = end;
    task->DownloadedPos = start;
    task->LastTask = last;
    return task;
  }

  // Serves route at "/f"; the probe would have found its body's size and validators.
  void serve(const Route& route) {
    server_.setRoute("/f", route);
    // Calling serve() again, as the resume tests do, replaces both the route and the recorded
    // RemoteFile.
    remote_ = RemoteFile{static_cast<int64_t>(route.body.size()), route.etag, route.lastModified};
  }

  int fetch(DownloadTask& task, const std::string& path, DownloadSettings settings = fastTimings()) {
    return fetchRange(server_.url(path), task, path_, settings, remote_, &outcome_);
  }

  std::string written() { return readFile(path_); }

  LogCapture log_;
  TempFolder scratch_;
  TestServer server_;
  std::string path_;
  RemoteFile remote_;
  RequestOutcome outcome_ = RequestOutcome::None;
};

TEST_F(RangeTransferTest, InnerRangeIsWrittenWholeAndEndsOnEndPos) {
  std::string content = patternBytes(3 * kMiB);
  serve(serving(content));
  auto owned = makeTask(2, kMiB, 2 * kMiB - 1, false);
  DownloadTask& task = *owned;

  // The range asked for runs from StartPos 1048576 to EndPos 2 * 1048576 - 1 = 2097151, the header
  // checked below.
  EXPECT_EQ(fetch(task, "/f"), 0);

  EXPECT_EQ(task.DownloadedPos, task.EndPos);
  std::string file = written();
  // The file is 2 MiB long because the bytes land at offsets 1048576 to 2097151, leaving the first
  // MiB before them.
  ASSERT_EQ(file.size(), static_cast<size_t>(2 * kMiB));
  EXPECT_EQ(file.substr(kMiB), content.substr(kMiB, kMiB));
  auto gets = server_.gets("/f");
  ASSERT_EQ(gets.size(), 1u);
  EXPECT_EQ(gets[0].range, "bytes=1048576-2097151");
  // Every ranged GET is expected to send this fixed User-Agent.
  EXPECT_EQ(gets[0].userAgent,
            "Mozilla/5.0 (Windows NT 6.1; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
            "Chrome/62.0.3202.75 Safari/537.36");
  EXPECT_EQ(log_.count(" Request Range: (2, 1048575) 1048576-2097151"), 1u);
}

TEST_F(RangeTransferTest, LastRangeEndsOnTheFileLength) {
  std::string content = patternBytes(kMiB + kMiB / 2);
  serve(serving(content));
  // For the last task EndPos is the body size, 1572864, not the index of the last byte. Reaching
  // it means the whole file was written.
  auto owned = makeTask(1, 0, static_cast<int64_t>(content.size()), true);
  DownloadTask& task = *owned;

  EXPECT_EQ(fetch(task, "/f"), 0);

  EXPECT_EQ(task.DownloadedPos, task.EndPos);
  EXPECT_EQ(written(), content);
}

TEST_F(RangeTransferTest, IgnoredRangeFromByteZeroIsCutAtEndPos) {
  std::string content = patternBytes(3 * kMiB);
  Route route = serving(content);
  // The server answers the whole body whatever Range says.
  route.honourRanges = false;
  serve(route);
  auto owned = makeTask(1, 0, kMiB - 1, false);
  DownloadTask& task = *owned;

  // Starting at byte zero, the first MiB of the whole body is kept and writing stops at EndPos.
  // Curl then reports 23, a write error, even though the range is complete.
  EXPECT_EQ(fetch(task, "/f"), 23);

  EXPECT_EQ(task.DownloadedPos, task.EndPos);
  EXPECT_EQ(written(), content.substr(0, kMiB));
  EXPECT_GE(log_.count(" 接收数据错误"), 1u);
  EXPECT_GE(log_.count(" Write Error. Task id："), 1u);
}

TEST_F(RangeTransferTest, IgnoredRangeElsewhereWritesNothing) {
  std::string content = patternBytes(3 * kMiB);
  Route route = serving(content);
  route.honourRanges = false;
  serve(route);
  auto owned = makeTask(2, kMiB, 2 * kMiB - 1, false);
  DownloadTask& task = *owned;

  // A whole body cannot be placed at a later offset, so nothing is written and DownloadedPos stays
  // at 1048576.
  EXPECT_EQ(fetch(task, "/f"), 23);

  EXPECT_EQ(task.DownloadedPos, kMiB);
  EXPECT_TRUE(written().empty());
}

TEST_F(RangeTransferTest, ErrorPageIsNeverWritten) {
  Route route = serving("<html>gone</html>");
  route.status = 404;
  serve(route);
  auto owned = makeTask(1, 0, kMiB - 1, false);
  DownloadTask& task = *owned;

  // The 404 page is refused as data: curl reports 23, and the position and file stay untouched.
  EXPECT_EQ(fetch(task, "/f"), 23);

  EXPECT_EQ(task.DownloadedPos, 0);
  EXPECT_TRUE(written().empty());
}

TEST_F(RangeTransferTest, SlowTransferEndsAtTheLimitKeepingWhatArrived) {
  std::string content = patternBytes(2 * kMiB);
  Route route = serving(content);
  route.trickleChunk = 16384;
  route.trickleDelayMs = 40;
  serve(route);
  auto owned = makeTask(1, 0, kMiB - 1, false);
  DownloadTask& task = *owned;
  DownloadSettings timings = fastTimings();
  // At 16384 bytes per 40 ms, about 409600 bytes a second, 600 ms brings roughly 245760 bytes,
  // well under the 1 MiB range. Curl therefore ends with 28, a timeout, and the bytes that arrived
  // are kept.
  timings.transferTimeoutMs = 600;

  EXPECT_EQ(fetch(task, "/f", timings), 28);

  int64_t got = task.DownloadedPos;
  EXPECT_GT(got, 0);
  EXPECT_LT(got, task.EndPos);
  EXPECT_EQ(written(), content.substr(0, static_cast<size_t>(got)));
  EXPECT_GE(log_.count(" Curl Time out"), 1u);
}

TEST_F(RangeTransferTest, DroppedTransferResumesFromItsPosition) {
  std::string content = patternBytes(3 * kMiB);
  Route dropping = serving(content);
  dropping.dropAfterBytes = 300000;
  serve(dropping);
  auto owned = makeTask(2, kMiB, 2 * kMiB - 1, false);
  DownloadTask& task = *owned;

  EXPECT_NE(fetch(task, "/f"), 0);
  // The drop leaves the position at 1048576 + 300000 = 1348576. The resumed request starts there:
  // bytes=1348576-2097151.
  EXPECT_EQ(task.DownloadedPos, kMiB + 300000);

  serve(serving(content));
  EXPECT_EQ(fetch(task, "/f"), 0);
  EXPECT_EQ(task.DownloadedPos, task.EndPos);
  EXPECT_EQ(written().substr(kMiB), content.substr(kMiB, kMiB));
  EXPECT_EQ(server_.gets("/f").back().range, "bytes=1348576-2097151");
}

// A transfer cut right before the range's last byte has not finished the range, although
// its next byte is EndPos: the task must not look complete.
TEST_F(RangeTransferTest, TransferCutBeforeTheLastByteIsNotComplete) {
  std::string content = patternBytes(3 * kMiB);
  Route dropping = serving(content);
  dropping.dropAfterBytes = kMiB - 1;
  serve(dropping);
  auto owned = makeTask(1, 0, kMiB - 1, false);
  DownloadTask& task = *owned;

  // The return code is ignored; only the position matters here. The 1048575 bytes received cover
  // indices 0 to 1048574.
  fetch(task, "/f");
  EXPECT_LT(task.DownloadedPos, task.EndPos);

  serve(serving(content));
  EXPECT_EQ(fetch(task, "/f"), 0);
  EXPECT_EQ(task.DownloadedPos, task.EndPos);
  EXPECT_EQ(written(), content.substr(0, kMiB));
}

// The downloader paces retries by how a request ended: an answer without usable bytes is
// told apart from no answer at all.
TEST_F(RangeTransferTest, OutcomeTellsAnswersFromSilence) {
  std::string content = patternBytes(3 * kMiB);
  Route unavailable = serving(content);
  unavailable.getMode = Route::GetMode::Unavailable;
  Route ignoring = serving(content);
  ignoring.honourRanges = false;
  Route closing = serving(content);
  closing.getMode = Route::GetMode::Close;
  struct Case {
    const char* what;
    Route route;
    RequestOutcome expected;
  };
  // Each row uses a fresh task for the second MiB, so an earlier row cannot change a later one.
  const Case table[] = {
      {"range served", serving(content), RequestOutcome::Progressed},
      {"503", unavailable, RequestOutcome::Answered},
      {"whole file for a later range", ignoring, RequestOutcome::WholeBody},
      {"connection closed before an answer", closing, RequestOutcome::Unanswered},
  };
  for (const Case& row : table) {
    serve(row.route);
    auto task = makeTask(2, kMiB, 2 * kMiB - 1, false);
    fetch(*task, "/f");
    EXPECT_EQ(outcome_, row.expected) << row.what;
  }
  // Nothing listens: no answer either.
  auto task = makeTask(2, kMiB, 2 * kMiB - 1, false);
  // Started and then stopped, so its address has nothing listening and curl reports
  // CURLE_COULDNT_CONNECT.
  TestServer gone;
  std::string address = gone.url("/f");
  gone.stop();
  EXPECT_EQ(fetchRange(address, *task, path_, fastTimings(), remote_, &outcome_), CURLE_COULDNT_CONNECT);
  EXPECT_EQ(outcome_, RequestOutcome::Unanswered);
  // Requested beyond the end: answered, and nothing to write.
  serve(serving(content));
  // The task starts at 3145728, one past the last byte of the 3 MiB body. The server still
  // answers, but there is nothing to write.
  auto beyond = makeTask(4, 3 * kMiB, 4 * kMiB - 1, false);
  fetch(*beyond, "/f");
  EXPECT_EQ(outcome_, RequestOutcome::Answered);
}

TEST(LibcurlToolTest, FigureErrorLogsTheLineForEachCode) {
  LogCapture log;
  const std::pair<int, const char*> table[] = {
      {1, " ProtoControl Unsupport!"}, {4, " libcurl InitFailed，Please Try again!"},
      {6, " cannt resovlve server!"}, {7, " Curl Connect Server Error"},
      {18, " 服务器返回文件大小非法"}, {23, " 接收数据错误"},
      {28, " Curl Time out"}, {33, " 请求的数据范围错误"},
      {19, " Curl Else Error: 19"}, {99, " Curl Else Error: 99"}};
  // figureError returns 1 for every code. Each code logs its own line, ending in a newline, and
  // codes outside the known set, such as 19 and 99, log " Curl Else Error: " with the number.
  for (auto& [code, text] : table) {
    EXPECT_EQ(CLibcurlTool::figureError(code), 1);
    EXPECT_EQ(log.count(std::string(text) + "\n"), 1u) << code;
  }
}

TEST(LibcurlToolTest, HeaderProbeReturnsTheRawBlockOfAHeadRequest) {
  LogCapture log;
  TestServer server;
  server.setRoute("/f", serving(patternBytes(5000)));
  CLibcurlTool tool(fastTimings());
  std::string headers;

  EXPECT_EQ(tool.httpGetHeaders(server.url("/f"), headers), 0);

  // rfind with position 0 checks that the block starts with the status line, as a prefix.
  EXPECT_EQ(headers.rfind("HTTP/1.1 200", 0), 0u);
  EXPECT_NE(headers.find("Content-Length: 5000\r\n"), std::string::npos);
  ASSERT_EQ(server.requests().size(), 1u);
  // The probe is a HEAD request, so no body is transferred.
  EXPECT_EQ(server.requests()[0].method, "HEAD");
}

TEST(LibcurlToolTest, BodyIsCutToTheCallersCapacity) {
  LogCapture log;
  TestServer server;
  std::string content = patternBytes(5000);
  server.setRoute("/page", serving(content));
  CLibcurlTool tool(fastTimings());
  std::string body;

  // A capacity of 100 keeps the first 100 bytes. The second call, with room for 200000, returns
  // all 5000 bytes, and the reused string holds only those, so the call replaces the string's
  // contents.
  EXPECT_EQ(tool.httpGetBody(server.url("/page"), body, 100), 0);
  EXPECT_EQ(body, content.substr(0, 100));
  EXPECT_EQ(tool.httpGetBody(server.url("/page"), body, 200000), 0);
  EXPECT_EQ(body, content);
}

TEST(LibcurlToolTest, OnlyWebAddressesAreFetched) {
  LogCapture log;
  TempFolder scratch;
  writeFile(scratch / "secret", "local file");
  CLibcurlTool tool(fastTimings());
  std::string body;

  EXPECT_EQ(tool.httpGetBody("file://" + (scratch / "secret").string(), body, 1000), 1);
  EXPECT_TRUE(body.empty());
}

TEST(LibcurlToolTest, RedirectTargetsResolveAgainstTheAddress) {
  // A path starting with "/" replaces the whole path, a bare name replaces only the last segment,
  // and an absolute address replaces everything.
  EXPECT_EQ(resolveReference("http://a.example/x/y.bin", "/z.bin"), "http://a.example/z.bin");
  EXPECT_EQ(resolveReference("http://a.example/x/y.bin", "z.bin"), "http://a.example/x/z.bin");
  EXPECT_EQ(resolveReference("http://a.example/x", "https://b.example/c"), "https://b.example/c");
}

}  // namespace
}  // namespace qm::test
