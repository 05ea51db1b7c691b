/*
 * Runs libcurl's global set-up once per process and applies one chain of options to each handle,
 * stopping at the first option that fails and returning its code.
 */
#include "CurlSupport.h"

#include <mutex>

namespace qm {

namespace {
constexpr long kMaxRedirects = 5;
}

void ensureCurlReady() {
  static std::once_flag once;
  // call_once makes other threads that arrive first at the same time wait until the single global
  // set-up has finished.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURLcode applyTransferLimits(CURL* handle, const std::string& caFile) {
  CURLcode code = curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  if (code == CURLE_OK) code = curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  if (code == CURLE_OK) code = curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects);
  if (code == CURLE_OK) code = curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  if (code == CURLE_OK) code = curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  if (code == CURLE_OK) code = curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  // An empty caFile leaves libcurl's own CA store in place.
  if (code == CURLE_OK && !caFile.empty()) code = curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.c_str());
  return code;
}

}  // namespace qm
