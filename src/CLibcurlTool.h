// The engine's only door to the network: one libcurl easy handle per object, used for a
// ranged transfer into the shared local file, a header probe or a buffered body fetch.
// Objects are short-lived (one per ranged request), so no connection is reused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "CDownloaderTimings.h"

namespace qm {

class CDownloadThread;

class CLibcurlTool {
 public:
  // The header probe keeps this much of the header block.
  static constexpr size_t kHeaderCapacity = 2000;

  explicit CLibcurlTool(const DownloadTimings& timings = {});
  ~CLibcurlTool();
  CLibcurlTool(const CLibcurlTool&) = delete;
  CLibcurlTool& operator=(const CLibcurlTool&) = delete;

  // Fetches bytes start..end (inclusive) of url into the worker's shared file at the
  // position of the worker's task, advancing its DownloadedPos. Returns the libcurl code.
  int httpDownloadContent(const std::string& url, int64_t start, int64_t end,
                          CDownloadThread& worker);

  // One buffered request; text receives at most capacity bytes of what arrived (the raw
  // header block when headersOnly, else the body). Returns the libcurl code.
  int httpRequest(const std::string& url, bool headersOnly, std::string& text, size_t capacity);
  int httpGetBody(const std::string& url, std::string& body, size_t capacity);
  int httpGetHeaders(const std::string& url, std::string& headers);

  // Logs the line for a libcurl result code; always 1.
  static int figureError(int code);

  // The absolute address a redirect target names: a relative reference is taken against
  // base, an absolute one is returned as it is.
  static std::string resolveReference(const std::string& base, const std::string& reference);

 private:
  static size_t downloadFunc(char* data, size_t size, size_t count, void* transfer);
  static size_t contentFunc(char* data, size_t size, size_t count, void* sink);
  static size_t rangeHeaderFunc(char* data, size_t size, size_t count, void* transfer);

  int applyCommonOptions();

  void* handle_;  // CURL*
  DownloadTimings timings_;
};

}  // namespace qm
