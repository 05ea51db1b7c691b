#include "OpenUrl.h"

#include <cstdio>

#include "net/CurlSupport.h"

namespace qm {

namespace {

// The request headers the maker's services have always received from this client.
constexpr const char* kAcceptHeader = "Accept: */*";
constexpr const char* kLanguageHeader = "Accept-Language: zh-cn";
constexpr const char* kAgentHeader =
    "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0; MyIE2; .NET CLR 1.1.4322)";
// Ask proxies for a fresh copy: a cached log answer would be wrong.
constexpr const char* kPragmaHeader = "Pragma: no-cache";
constexpr const char* kCacheControlHeader = "Cache-Control: no-cache";

constexpr long kReadChunk = 16384;

struct Transfer {
  CURL* handle;
  std::string* answer;
  size_t received = 0;
};

// Takes the body only of a status-200 answer; anything else, and an answer that grows
// past the cap, ends the transfer.
size_t onBody(char* data, size_t size, size_t count, void* context) {
  auto* transfer = static_cast<Transfer*>(context);
  long status = 0;
  curl_easy_getinfo(transfer->handle, CURLINFO_RESPONSE_CODE, &status);
  if (status != 200) return 0;
  const size_t bytes = size * count;
  if (bytes > kMaxPageAnswerBytes - transfer->received) return 0;
  transfer->received += bytes;
  transfer->answer->append(data, bytes);
  return bytes;
}

long wholeSecondsAtLeastOne(std::chrono::milliseconds limit) {
  long seconds = static_cast<long>((limit.count() + 999) / 1000);
  return seconds < 1 ? 1 : seconds;
}

}  // namespace

int openUrl(const std::string& url, std::string* answer, const WebLogTimings& timings,
            const std::string& caFile) {
  ensureCurlReady();
  CURL* handle = curl_easy_init();
  if (!handle) {
    std::fputs("Internet Open Fail!\n\r", stdout);
    return -1;
  }
  curl_slist* headers = nullptr;
  for (const char* line : {kAcceptHeader, kLanguageHeader, kAgentHeader, kPragmaHeader, kCacheControlHeader})
    headers = curl_slist_append(headers, line);

  Transfer transfer{handle, answer};
  CURLcode code = applyTransferLimits(handle, caFile);
  if (code == CURLE_OK) code = curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  if (code == CURLE_OK) code = curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
  if (code == CURLE_OK) code = curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  if (code == CURLE_OK) code = curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                                                static_cast<long>(timings.getConnectTimeout.count()));
  // A receive limit in the sense of "nothing arrived for this long".
  if (code == CURLE_OK) code = curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
  if (code == CURLE_OK) code = curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME,
                                                wholeSecondsAtLeastOne(timings.getReceiveTimeout));
  if (code == CURLE_OK) code = curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS,
                                                static_cast<long>(timings.getTotalTimeout.count()));
  if (code == CURLE_OK) code = curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, kReadChunk);
  if (code == CURLE_OK) code = curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, onBody);
  if (code == CURLE_OK) code = curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
  if (code == CURLE_OK) code = curl_easy_perform(handle);

  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(handle);
  curl_slist_free_all(headers);

  if (code != CURLE_OK && status == 0) {
    // No answer at all: the address could not be opened.
    std::fputs("can not open the URL!", stdout);
    return -1;
  }
  if (status != 200 || code != CURLE_OK) return -1;
  return 0;
}

}  // namespace qm
