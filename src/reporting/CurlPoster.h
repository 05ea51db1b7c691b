// The analytics client's HTTP POST over one reusable libcurl handle.
#pragma once

#include <string>

#include "WebLogSettings.h"

namespace qm {

class CurlPoster {
 public:
  CurlPoster(const std::string& cookieFile, const std::string& caFile, const WebLogTimings& timings);
  ~CurlPoster();
  CurlPoster(const CurlPoster&) = delete;
  CurlPoster& operator=(const CurlPoster&) = delete;

  // Posts body to url with one extra header line (empty: none). 0 on success, else the
  // libcurl code of the failing step, which is also written to the error log.
  int post(const std::string& url, const std::string& headerLine, const std::string& body);

  // The answer body and HTTP status of the last post.
  const std::string& answer() const { return answer_; }
  long status() const { return status_; }

 private:
  static size_t onData(char* data, size_t size, size_t count, void* self);

  void* handle_ = nullptr;  // CURL*
  std::string answer_;
  long status_ = 200;
};

}  // namespace qm
