// The engine's only door to the network: one libcurl easy handle per object, used for a
// ranged transfer into the local file, a stream of the whole file, a header probe or a
// buffered body fetch. Objects are short-lived (one per request); what lets them reuse
// connections is the download's ConnectionShare, when one is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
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

  // Fetches a run of adjacent tasks (file order, each but the first untouched) with one
  // ranged request, from the first one's DownloadedPos to the last one's end, into the
  // worker's local file, advancing each task's DownloadedPos as the body passes through
  // it. Returns the libcurl code.
  int httpDownloadContent(const std::string& url, std::span<DownloadTask* const> run,
                          CDownloadThread& worker);
  // Fetches the whole file from byte 0 without a range, writing it in order and
  // advancing every task it passes: the way through a server that ignores ranges. The
  // request is the carrier's.
  int httpStreamContent(const std::string& url, DownloadTask& carrier, CDownloadThread& worker);

  // One buffered request; text receives at most capacity bytes of what arrived (the raw
  // header block when headersOnly, else the body). Returns the libcurl code.
  int httpRequest(const std::string& url, bool headersOnly, std::string& text, size_t capacity);
  int httpGetBody(const std::string& url, std::string& body, size_t capacity);
  int httpGetHeaders(const std::string& url, std::string& headers);

  // The status of the last answer; 0 when none arrived.
  long responseCode() const;
  // How the last transfer into the file ended.
  RequestOutcome lastOutcome() const { return outcome_; }
  // How many tasks of the last transfer's run it wrote to their end.
  size_t tasksPassed() const { return passed_; }

  // Logs the line for a libcurl result code; always 1.
  static int figureError(int code);

 private:
  struct Transfer;
  static size_t downloadFunc(char* data, size_t size, size_t count, void* transfer);
  static size_t contentFunc(char* data, size_t size, size_t count, void* sink);
  static size_t headerFunc(char* data, size_t size, size_t count, void* transfer);
  static int progressFunc(void* transfer, int64_t, int64_t, int64_t, int64_t);

  int applyCommonOptions();
  int performTransfer(const std::string& url, const std::string& range, Transfer& transfer);

  void* handle_;  // CURL*
  DownloadSettings settings_;
  ConnectionShare* connections_;
  RequestOutcome outcome_ = RequestOutcome::None;
  size_t passed_ = 0;
};

}  // namespace qm
