// The engine's only door to the network: one libcurl easy handle per object, used for a
// ranged transfer into the local file, a stream of the whole file, a header probe or a
// buffered body fetch. Objects are short-lived (one per request); what lets them reuse
// connections is the download's ConnectionShare, when one is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "DownloadSettings.h"
#include "DownloadTask.h"

namespace qm {

class CDownloadThread;
class ConnectionShare;

class CLibcurlTool {
 public:
  // The header probe keeps this much of the header block.
  static constexpr size_t kHeaderCapacity = 2000;

  explicit CLibcurlTool(const DownloadSettings& settings = {}, ConnectionShare* connections = nullptr);
  ~CLibcurlTool();
  CLibcurlTool(const CLibcurlTool&) = delete;
  CLibcurlTool& operator=(const CLibcurlTool&) = delete;

  // Fetches bytes start..end (inclusive) of url into the worker's local file at the
  // position of the worker's task, advancing its DownloadedPos. Returns the libcurl code.
  int httpDownloadContent(const std::string& url, int64_t start, int64_t end,
                          CDownloadThread& worker);
  // Fetches the whole file from byte 0 without a range, writing it in order and
  // advancing every task it passes: the way through a server that ignores ranges.
  int httpStreamContent(const std::string& url, CDownloadThread& worker);

  // One buffered request; text receives at most capacity bytes of what arrived (the raw
  // header block when headersOnly, else the body). Returns the libcurl code.
  int httpRequest(const std::string& url, bool headersOnly, std::string& text, size_t capacity);
  int httpGetBody(const std::string& url, std::string& body, size_t capacity);
  int httpGetHeaders(const std::string& url, std::string& headers);

  // The status of the last answer; 0 when none arrived.
  long responseCode() const;
  // How the last transfer into the file ended.
  RequestOutcome lastOutcome() const { return outcome_; }

  // Logs the line for a libcurl result code; always 1.
  static int figureError(int code);

 private:
  struct Transfer;
  static size_t downloadFunc(char* data, size_t size, size_t count, void* transfer);
  static size_t contentFunc(char* data, size_t size, size_t count, void* sink);
  static size_t headerFunc(char* data, size_t size, size_t count, void* transfer);

  int applyCommonOptions();
  int performTransfer(const std::string& url, const std::string& range, Transfer& transfer);

  void* handle_;  // CURL*
  DownloadSettings settings_;
  ConnectionShare* connections_;
  RequestOutcome outcome_ = RequestOutcome::None;
};

}  // namespace qm
