#include "CLibcurlTool.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <mutex>

#include "CDownloadTaskManager.h"
#include "CDownloadThread.h"
#include "logging/DiagnosticLog.h"
#include "net/CurlSupport.h"

static_assert(sizeof(long) >= 8, "file positions past 4 GiB need a 64-bit long for fseek");

namespace qm {

namespace {

constexpr const char* kUserAgentHeader =
    "User-Agent:Mozilla/5.0 (Windows NT 6.1; Win64; x64) AppleWebKit/537.36 "
    "(KHTML, like Gecko) Chrome/62.0.3202.75 Safari/537.36";

CURL* curlOf(void* handle) { return static_cast<CURL*>(handle); }

// Everything one ranged request needs while libcurl calls back.
struct RangeTransfer {
  CURL* handle;
  CDownloadThread* worker;
  DownloadTask* task;
  int64_t requestedStart;
  int64_t cursor;  // the next byte this transfer writes
  int64_t limit;   // one past the last byte it may write
  int64_t contentRangeStart = -1;
  bool checked = false;
  bool accepted = false;
};

bool startsWithNoCase(const char* data, size_t length, const char* prefix) {
  size_t i = 0;
  for (; prefix[i]; ++i) {
    if (i >= length) return false;
    char a = data[i], b = prefix[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

// A body belongs at the requested position only when the server says it starts there:
// a 206 whose Content-Range begins at the requested byte, or a success answer to a
// request from byte 0. Anything else (a server that ignores ranges, an error page) would
// put foreign bytes into the file.
bool bodyBelongsAtRequest(RangeTransfer& transfer) {
  long status = 0;
  curl_easy_getinfo(transfer.handle, CURLINFO_RESPONSE_CODE, &status);
  if (status == 206) return transfer.contentRangeStart == transfer.requestedStart;
  return transfer.requestedStart == 0 && status >= 200 && status < 300;
}

// What the task publishes as its position. An inner range is complete when DownloadedPos
// equals EndPos, so a transfer that has written everything but the byte at EndPos must
// not publish EndPos yet: it publishes one less, and the next request rewrites one byte.
int64_t publishedPosition(const DownloadTask& task, int64_t cursor) {
  if (cursor >= task.writeLimit()) return task.EndPos;
  if (!task.LastTask && cursor == task.EndPos) return task.EndPos - 1;
  return cursor;
}

}  // namespace

CLibcurlTool::CLibcurlTool(const DownloadTimings& timings) : timings_(timings) {
  ensureCurlReady();
  handle_ = curl_easy_init();
}

CLibcurlTool::~CLibcurlTool() {
  if (handle_) curl_easy_cleanup(curlOf(handle_));
}

int CLibcurlTool::applyCommonOptions() {
  CURL* curl = curlOf(handle_);
  CURLcode code = applyTransferLimits(curl, timings_.caFile);
  // HTTP/1.1 keeps the header names as the size probe reads them.
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
  return code;
}

int CLibcurlTool::httpDownloadContent(const std::string& url, int64_t start, int64_t end,
                                      CDownloadThread& worker) {
  DownloadTask* task = worker.currentTask();
  std::string range = std::to_string(start) + "-" + std::to_string(end);
  QLOG << " Request Range: (" << task->TaskId << ", "
       << static_cast<int32_t>(static_cast<uint32_t>(end - start)) << ") " << range;
  if (!handle_) {
    figureError(CURLE_FAILED_INIT);
    return CURLE_FAILED_INIT;
  }

  CURL* curl = curlOf(handle_);
  RangeTransfer transfer{curl, &worker, task, start, start, task->writeLimit()};
  curl_slist* headers = curl_slist_append(nullptr, kUserAgentHeader);

  CURLcode code = curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  if (code == CURLE_OK) code = static_cast<CURLcode>(applyCommonOptions());
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_RANGE, range.c_str());
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CLibcurlTool::downloadFunc);
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &CLibcurlTool::rangeHeaderFunc);
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timings_.transferTimeoutMs));
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timings_.connectTimeoutMs));
  if (code == CURLE_OK) {
    code = curl_easy_perform(curl);
    if (code != CURLE_OK) figureError(code);
  } else {
    figureError(code);
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
  curl_slist_free_all(headers);
  return code;
}

size_t CLibcurlTool::rangeHeaderFunc(char* data, size_t size, size_t count, void* userdata) {
  auto& transfer = *static_cast<RangeTransfer*>(userdata);
  size_t length = size * count;
  constexpr const char* kName = "Content-Range:";
  if (startsWithNoCase(data, length, kName)) {
    // "Content-Range: bytes 1048576-2097151/5000000": the first number is the start.
    const char* end = data + length;
    const char* digit = std::find_if(static_cast<const char*>(data) + 14, end, [](char c) { return c >= '0' && c <= '9'; });
    int64_t first = -1;
    if (std::from_chars(digit, end, first).ec != std::errc()) first = -1;
    transfer.contentRangeStart = first;
  }
  return length;
}

size_t CLibcurlTool::downloadFunc(char* data, size_t size, size_t count, void* userdata) {
  auto& transfer = *static_cast<RangeTransfer*>(userdata);
  size_t received = size * count;
  DownloadTask& task = *transfer.task;
  if (!transfer.checked) {
    transfer.checked = true;
    transfer.accepted = bodyBelongsAtRequest(transfer);
    if (!transfer.accepted) {
      QLOG << " Thread: " << task.TaskId << " Range refused, nothing written from "
           << transfer.requestedStart;
    }
  }
  if (!transfer.accepted) return 0;

  int64_t room = std::max<int64_t>(transfer.limit - transfer.cursor, 0);
  size_t wanted = static_cast<size_t>(std::min<int64_t>(room, static_cast<int64_t>(received)));
  size_t written = 0;
  {
    std::lock_guard<std::timed_mutex> guard(transfer.worker->sharedLock());
    std::FILE* file = transfer.worker->sharedFile();
    if (wanted > 0 && std::fseek(file, static_cast<long>(transfer.cursor), SEEK_SET) == 0) {
      written = std::fwrite(data, 1, wanted, file);
    }
    transfer.cursor += static_cast<int64_t>(written);
    task.DownloadedPos = publishedPosition(task, transfer.cursor);
  }
  if (written != received) {
    QLOG << " Thread: " << task.TaskId << " Write Error. Task id：" << task.TaskId
         << " Download to:" << task.DownloadedPos << " Receive:" << received
         << " Write:" << written << " Task EndPos:" << task.EndPos;
  }
  return written;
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
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_NOBODY, headersOnly ? 1L : 0L);
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_HEADER, headersOnly ? 1L : 0L);
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CLibcurlTool::contentFunc);
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timings_.requestTimeoutMs));
  if (code == CURLE_OK) code = curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timings_.requestConnectTimeoutMs));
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

std::string CLibcurlTool::resolveReference(const std::string& base, const std::string& reference) {
  CURLU* address = curl_url();
  if (!address) return reference;
  std::string resolved = reference;
  char* text = nullptr;
  if (curl_url_set(address, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
      curl_url_set(address, CURLUPART_URL, reference.c_str(), 0) == CURLUE_OK &&
      curl_url_get(address, CURLUPART_URL, &text, 0) == CURLUE_OK) {
    resolved = text;
  }
  curl_free(text);
  curl_url_cleanup(address);
  return resolved;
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
