#include "CurlPoster.h"

#include "logging/DiagnosticLog.h"
#include "net/CurlSupport.h"

namespace qm {

using logging::writeErrorLog;

namespace {

// Sets the options in turn and stops at the first that fails, logging its message.
struct OptionChain {
  CURL* handle;
  CURLcode code = CURLE_OK;

  template <typename Value>
  OptionChain& set(CURLoption option, Value value, const char* failureMessage) {
    if (code != CURLE_OK) return *this;
    code = curl_easy_setopt(handle, option, value);
    if (code != CURLE_OK) writeErrorLog(failureMessage, static_cast<int>(code));
    return *this;
  }
};

}  // namespace

CurlPoster::CurlPoster(const std::string& cookieFile, const std::string& caFile,
                       const WebLogTimings& timings) {
  ensureCurlReady();
  CURL* handle = curl_easy_init();
  if (!handle) {
    writeErrorLog("Failed to create CURL connection\n");
    return;
  }
  // The analytics service keeps its visitor cookie between runs in this file.
  curl_easy_setopt(handle, CURLOPT_COOKIEFILE, cookieFile.c_str());
  curl_easy_setopt(handle, CURLOPT_COOKIEJAR, cookieFile.c_str());
  curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");

  OptionChain chain{handle};
  chain.set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timings.postConnectTimeout.count()),
            "Failed to set connection time out [%d]\n")
      .set(CURLOPT_TIMEOUT_MS, static_cast<long>(timings.postTotalTimeout.count()),
           "Failed to set time out [%d]\n")
      .set(CURLOPT_WRITEFUNCTION, &CurlPoster::onData, "Failed to set CURLOPT_WRITEFUNCTION [%d]\n")
      .set(CURLOPT_WRITEDATA, static_cast<void*>(this), "Failed to set CURLOPT_WRITEDATA [%d]\n")
      .set(CURLOPT_FOLLOWLOCATION, 1L, "Failed to CURLOPT_FOLLOWLOCATION [%d]\n");

  // A handle that cannot be held to http(s) with verified TLS is not used at all.
  CURLcode limits = applyTransferLimits(handle, caFile);
  if (limits != CURLE_OK) {
    writeErrorLog("Failed to restrict the transfer [%d]\n", static_cast<int>(limits));
    curl_easy_cleanup(handle);
    return;
  }
  handle_ = handle;
}

CurlPoster::~CurlPoster() {
  if (handle_) curl_easy_cleanup(static_cast<CURL*>(handle_));
}

size_t CurlPoster::onData(char* data, size_t size, size_t count, void* self) {
  static_cast<CurlPoster*>(self)->answer_.append(data, size * count);
  return size * count;
}

int CurlPoster::post(const std::string& url, const std::string& headerLine, const std::string& body) {
  status_ = 200;
  answer_.clear();
  if (!handle_) return CURLE_FAILED_INIT;
  CURL* handle = static_cast<CURL*>(handle_);

  CURLcode code = curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  if (code != CURLE_OK) return code;

  // An empty line adds no header: the hit then carries only libcurl's form defaults.
  curl_slist* headers = headerLine.empty() ? nullptr : curl_slist_append(nullptr, headerLine.c_str());
  OptionChain chain{handle};
  chain.set(CURLOPT_HTTPHEADER, headers, "Failed to set CURLOPT_HTTPHEADER [%d]\n")
      .set(CURLOPT_POST, 1L, "Failed to set CURLOPT_POST [%d]\n")
      .set(CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()), "Failed to set CURLOPT_POSTFIELDS [%d]\n")
      .set(CURLOPT_POSTFIELDS, body.c_str(), "Failed to set CURLOPT_POSTFIELDS [%d]\n");
  code = chain.code;
  if (code == CURLE_OK) {
    code = curl_easy_perform(handle);
    if (code == CURLE_OK) code = curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status_);
    if (code != CURLE_OK) writeErrorLog("Failed to perform request [%d]\n", static_cast<int>(code));
  }
  // The handle outlives this call; it must not keep pointers into the list or the body.
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
  curl_easy_setopt(handle, CURLOPT_POSTFIELDS, static_cast<const char*>(nullptr));
  curl_slist_free_all(headers);
  return code;
}

}  // namespace qm
