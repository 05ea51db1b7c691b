#include "CLibcurlTool.h"

#include <curl/curl.h>

#include <algorithm>
#include <vector>

#include "CDownloadTaskManager.h"
#include "CDownloadThread.h"
#include "ConnectionShare.h"
#include "RangeAnswer.h"
#include "logging/DiagnosticLog.h"
#include "net/CurlSupport.h"
#include "platform/PositionedFile.h"

namespace qm {

namespace {

constexpr const char* kUserAgentHeader =
    "User-Agent:Mozilla/5.0 (Windows NT 6.1; Win64; x64) AppleWebKit/537.36 "
    "(KHTML, like Gecko) Chrome/62.0.3202.75 Safari/537.36";

// What libcurl reads from the connection at once.
constexpr long kReceiveBufferSize = 256 * 1024;
// libcurl hands the body over in pieces of at most 16 KiB; each write to the file takes
// the file's lock in the kernel, so pieces are gathered up to this much, or until libcurl
// has read what the connection had (its progress call), and written with one call.
constexpr size_t kWriteBatch = 256 * 1024;

CURL* curlOf(void* handle) { return static_cast<CURL*>(handle); }

}  // namespace

// Everything one transfer into the file needs while libcurl calls back.
struct CLibcurlTool::Transfer {
  CDownloadThread& worker;
  DownloadTask& carrier;  // the task the request is counted and logged for
  // The tasks the body passes through, in file order: the requested run, or every task
  // of the file for a stream.
  std::span<DownloadTask* const> run;
  bool stream;
  int64_t requestedStart;
  int64_t cursor;  // the next byte this transfer writes
  int64_t limit;   // one past the last byte it may write
  size_t passed = 0;  // tasks of the run the body has gone past the end of
  AnswerHead head;
  bool judged = false;
  RangeVerdict verdict = RangeVerdict::Refused;
  int64_t written = 0;
  int writeError = 0;
  // Body bytes received and not yet written; they start at cursor.
  std::vector<char> batch;

  const RemoteFile& remote() const { return *worker.context().remote; }

  // Decides, once, from the answer's head whether its body belongs in the file.
  void judge() {
    if (judged) return;
    judged = true;
    verdict = judgeRangeAnswer(head, requestedStart, remote());
    switch (verdict) {
      case RangeVerdict::Accept: return;
      case RangeVerdict::WholeBody:
        QLOG << " Thread: " << carrier.TaskId << " Range ignored by the server, whole file sent for "
             << requestedStart;
        return;
      case RangeVerdict::RemoteChanged:
        QLOG << " Thread: " << carrier.TaskId << " File changed on the server: answer for " << requestedStart
             << " has " << (head.contentRange.empty() ? "length " + std::to_string(head.contentLength)
                                                       : "range " + head.contentRange)
             << ", probed size " << remote().size;
        return;
      case RangeVerdict::Refused:
        QLOG << " Thread: " << carrier.TaskId << " Range refused (HTTP " << head.status
             << "), nothing written from " << requestedStart;
        return;
    }
  }

  // Moves every task the body has passed to its end, and the one it is in to the cursor;
  // positions only ever advance.
  void advanceTasks() {
    for (; passed < run.size(); ++passed) {
      DownloadTask& task = *run[passed];
      int64_t position = task.publishedPosition(cursor);
      if (position > task.DownloadedPos) task.DownloadedPos = position;
      if (cursor < task.writeLimit()) break;
    }
  }

  // Takes a piece of the body into the batch; what the range has no room for is refused,
  // which ends the transfer.
  size_t take(const char* data, size_t received) {
    judge();
    if (verdict != RangeVerdict::Accept || writeError != 0) return 0;
    int64_t room = std::max<int64_t>(limit - cursor - static_cast<int64_t>(batch.size()), 0);
    size_t taken = static_cast<size_t>(std::min<int64_t>(room, static_cast<int64_t>(received)));
    if (batch.capacity() == 0) batch.reserve(kWriteBatch);
    batch.insert(batch.end(), data, data + taken);
    if ((batch.size() >= kWriteBatch || taken < received) && !flush()) taken = 0;
    if (taken != received) {
      const DownloadTask& task = *run[std::min(passed, run.size() - 1)];
      QLOG << " Thread: " << carrier.TaskId << " Write Error. Task id：" << task.TaskId
           << " Download to:" << task.DownloadedPos << " Receive:" << received
           << " Write:" << taken << " Task EndPos:" << task.EndPos;
    }
    return taken;
  }

  // Writes the batch at the cursor with one call and moves the tasks past what it wrote;
  // false when the local file refused bytes.
  bool flush() {
    if (batch.empty()) return writeError == 0;
    size_t done = worker.context().file->writeAt(batch.data(), batch.size(), cursor, &writeError);
    cursor += static_cast<int64_t>(done);
    written += static_cast<int64_t>(done);
    advanceTasks();
    bool whole = done == batch.size();
    batch.clear();
    if (!whole) QLOG << " Thread: " << carrier.TaskId << " Local file error " << writeError;
    return whole;
  }

  // How the transfer ended, for the downloader's retry decision.
  RequestOutcome outcome() {
    if (writeError != 0) return RequestOutcome::WriteFailed;
    if (!judged && head.status != 0) judge();
    if (!judged) return RequestOutcome::Unanswered;
    if (verdict == RangeVerdict::Accept) {
      return written > 0 ? RequestOutcome::Progressed : RequestOutcome::Unanswered;
    }
    return outcomeOf(verdict);
  }
};

CLibcurlTool::CLibcurlTool(const DownloadSettings& settings, ConnectionShare* connections)
    : settings_(settings), connections_(connections) {
  ensureCurlReady();
  handle_ = curl_easy_init();
}

CLibcurlTool::~CLibcurlTool() {
  if (handle_) curl_easy_cleanup(curlOf(handle_));
}

int CLibcurlTool::applyCommonOptions() {
  CURL* curl = curlOf(handle_);
  CURLcode code = applyTransferLimits(curl, settings_.caFile);
  // HTTP/1.1 keeps the header names as the size probe reads them.
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
  if (code == CURLE_OK && connections_ && connections_->handle()) {
    code = curl_easy_setopt(curl, CURLOPT_SHARE, connections_->handle());
  }
  return code;
}

long CLibcurlTool::responseCode() const {
  long status = 0;
  if (handle_) curl_easy_getinfo(curlOf(handle_), CURLINFO_RESPONSE_CODE, &status);
  return status;
}

int CLibcurlTool::httpDownloadContent(const std::string& url, std::span<DownloadTask* const> run,
                                      CDownloadThread& worker) {
  DownloadTask& first = *run.front();
  int64_t start = first.DownloadedPos;
  int64_t end = run.back()->EndPos;
  std::string range = std::to_string(start) + "-" + std::to_string(end);
  QLOG << " Request Range: (" << first.TaskId << ", "
       << static_cast<int32_t>(static_cast<uint32_t>(end - start)) << ") " << range;
  Transfer transfer{worker, first, run, false, start, start, run.back()->writeLimit()};
  return performTransfer(url, range, transfer);
}

int CLibcurlTool::httpStreamContent(const std::string& url, DownloadTask& carrier, CDownloadThread& worker) {
  QLOG << " Request Stream: (" << carrier.TaskId << ") the whole file from 0";
  const CDownloadTaskManager& tasks = *worker.context().tasks;
  std::vector<DownloadTask*> everyTask(tasks.taskListSize());
  for (size_t i = 0; i < everyTask.size(); ++i) everyTask[i] = tasks.task(i);
  Transfer transfer{worker, carrier, everyTask, true, 0, 0, worker.context().remote->size};
  return performTransfer(url, {}, transfer);
}

int CLibcurlTool::performTransfer(const std::string& url, const std::string& range, Transfer& transfer) {
  outcome_ = RequestOutcome::Unanswered;
  passed_ = 0;
  if (!handle_) {
    figureError(CURLE_FAILED_INIT);
    return CURLE_FAILED_INIT;
  }
  CURL* curl = curlOf(handle_);
  curl_slist* headers = curl_slist_append(nullptr, kUserAgentHeader);
  // A range of a file that changed since the probe comes back whole instead of mixed.
  std::string ifRange = transfer.remote().ifRange();
  if (!transfer.stream && !ifRange.empty()) headers = curl_slist_append(headers, ("If-Range: " + ifRange).c_str());

  CURLcode code = curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  if (code == CURLE_OK) code = static_cast<CURLcode>(applyCommonOptions());
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_RANGE, range.empty() ? nullptr : range.c_str());
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kReceiveBufferSize);
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CLibcurlTool::downloadFunc);
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &CLibcurlTool::progressFunc);
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &CLibcurlTool::headerFunc);
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings_.connectTimeoutMs));
  if (transfer.stream) {
    // A whole file may take longer than any fixed limit; a stream that stops moving ends.
    long seconds = static_cast<long>(std::max<int64_t>(settings_.transferTimeoutMs / 1000, 1));
    if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, seconds);
  } else if (code == CURLE_OK) {
    code = curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(settings_.transferTimeoutMs));
  }
  if (code == CURLE_OK) {
    code = curl_easy_perform(curl);
    if (code != CURLE_OK) figureError(code);
  } else {
    figureError(code);
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
  curl_slist_free_all(headers);
  // Bytes that arrived before the transfer ended are good whatever ended it.
  transfer.flush();
  outcome_ = transfer.outcome();
  passed_ = transfer.passed;
  return code;
}

size_t CLibcurlTool::headerFunc(char* data, size_t size, size_t count, void* userdata) {
  auto& transfer = *static_cast<Transfer*>(userdata);
  size_t length = size * count;
  transfer.head.addLine(std::string_view(data, length));
  return length;
}

size_t CLibcurlTool::downloadFunc(char* data, size_t size, size_t count, void* userdata) {
  return static_cast<Transfer*>(userdata)->take(data, size * count);
}

int CLibcurlTool::progressFunc(void* userdata, int64_t, int64_t, int64_t, int64_t) {
  // Non-zero ends the transfer: the file refused bytes.
  return static_cast<Transfer*>(userdata)->flush() ? 0 : 1;
}

size_t CLibcurlTool::contentFunc(char* data, size_t size, size_t count, void* userdata) {
  auto& sink = *static_cast<std::pair<std::string*, size_t>*>(userdata);
  std::string& text = *sink.first;
  size_t received = size * count;
  // Only what the caller can keep is collected; the rest is read and dropped.
  size_t room = sink.second > text.size() ? sink.second - text.size() : 0;
  text.append(data, std::min(room, received));
  return count;
}

int CLibcurlTool::httpRequest(const std::string& url, bool headersOnly, std::string& text,
                              size_t capacity) {
  text.clear();
  if (!handle_) {
    figureError(CURLE_FAILED_INIT);
    return CURLE_FAILED_INIT;
  }
  CURL* curl = curlOf(handle_);
  std::pair<std::string*, size_t> sink{&text, capacity};
  CURLcode code = curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  if (code == CURLE_OK) code = static_cast<CURLcode>(applyCommonOptions());
  // A ranged transfer made through this object before leaves options that do not belong.
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_RANGE, nullptr);
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, nullptr);
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_HEADERDATA, nullptr);
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 1L);
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_NOBODY, headersOnly ? 1L : 0L);
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_HEADER, headersOnly ? 1L : 0L);
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CLibcurlTool::contentFunc);
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(settings_.requestTimeoutMs));
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings_.requestConnectTimeoutMs));
  if (code != CURLE_OK) {
    figureError(code);
    return code;
  }
  code = curl_easy_perform(curl);
  if (code != CURLE_OK) figureError(code);
  return code;
}

int CLibcurlTool::httpGetBody(const std::string& url, std::string& body, size_t capacity) {
  return httpRequest(url, false, body, capacity);
}

int CLibcurlTool::httpGetHeaders(const std::string& url, std::string& headers) {
  return httpRequest(url, true, headers, kHeaderCapacity);
}

int CLibcurlTool::figureError(int code) {
  const char* text = nullptr;
  switch (code) {
    case 1: text = " ProtoControl Unsupport!"; break;
    case 2: text = " Init Failed!"; break;
    case 3: text = " Curl RemotePath Error"; break;
    case 4: text = " libcurl InitFailed，Please Try again!"; break;
    case 5: text = " Cannt resovlve proxy!"; break;
    case 6: text = " cannt resovlve server!"; break;
    case 7: text = " Curl Connect Server Error"; break;
    case 8: text = " FTP服务器非法回复"; break;
    case 9: text = " Acess Denied!"; break;
    case 10: text = " FTP连接失败"; break;
    case 11: text = " FTP服务器未知回复"; break;
    case 12: text = " FTP连接超时"; break;
    case 13: text = " Curl unknow error!"; break;
    case 14: text = " Curl unknow error!"; break;
    case 15: text = " 内部故障"; break;
    case 16: text = " HTTP2错误"; break;
    case 17: text = " FTP获取传输类型失败"; break;
    case 18: text = " 服务器返回文件大小非法"; break;
    case 22: text = " HTTP请求错误"; break;
    case 23: text = " 接收数据错误"; break;
    case 25: text = " 上传数据错误"; break;
    case 26: text = " 本地文件读取错误"; break;
    case 27: text = " 内存不足"; break;
    case 28: text = " Curl Time out"; break;
    case 30: text = " FTP端口失败"; break;
    case 33: text = " 请求的数据范围错误"; break;
    default: break;
  }
  if (text) {
    QLOG << text;
  } else {
    QLOG << " Curl Else Error: " << code;
  }
  return 1;
}

}  // namespace qm
