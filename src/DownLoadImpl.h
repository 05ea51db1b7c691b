// The download front end through which the install worker fetches the product's
// installer from one address, and the digest check of the downloaded file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "DigestVerdict.h"
#include "DownloadSettings.h"
#include "platform/Ticks.h"
#include "reporting/EventSink.h"

namespace qm {

// Receives the download's progress (bytes done, bytes total); the main window is one.
class IDownloadProgressReceiver {
 public:
  virtual ~IDownloadProgressReceiver() = default;
  virtual void setDownloadProgress(int64_t done, int64_t total) = 0;
};

class CDownLoadImpl {
 public:
  // Results of SuperDownloadFile.
  static constexpr int kComplete = 1;
  static constexpr int kSetUpFailed = -1;  // set-up failed, or the file ended short
  static constexpr int kOffline = -2;
  static constexpr int kStalled = -3;
  static constexpr int kTooManyRequests = -4;
  // Only when the caller asked the download to stop (stopWhen).
  static constexpr int kStopRequested = -6;

  static constexpr int kWorkerCount = 10;

  // What the last SuperDownloadFile learnt beyond its result, for a caller that explains
  // a failure or a restart.
  struct Report {
    long probeStatus = 0;      // status of the size probe's final answer, 0 without one
    std::string probeAddress;  // the address it came from, after redirects
    int restarts = 0;          // times the file changed on the server and it started over
  };

  // progress may be null; isOnline defaults to the machine's network state.
  CDownLoadImpl(IEventSink& events, IDownloadProgressReceiver* progress = nullptr,
                const DownloadSettings& settings = {}, std::function<bool()> isOnline = {},
                const platform::ITickSource& ticks = platform::SteadyTicks::instance());

  // The download stops cleanly (task-info file saved) and answers kStopRequested once
  // stopRequested answers true; it is asked once per watch pass.
  void stopWhen(std::function<bool()> stopRequested) { stopRequested_ = std::move(stopRequested); }
  // The size the caller expects; a probed size that differs is logged.
  void expectSize(int64_t bytes) { expectedSize_ = bytes; }
  const Report& lastReport() const { return report_; }

  // Downloads url to localPath, resuming from localPath + ".xml". The expected digest is
  // accepted and not used here (the caller checks it with checkMD5).
  int SuperDownloadFile(const std::string& url, const std::string& localPath,
                        const std::string& expectedMd5 = {});

  // Opens the file the digest check reads; null with errno set when it cannot. The check
  // takes it as a parameter so that refusals a test cannot provoke (EPERM as root) show.
  using DigestFileOpener = std::FILE* (*)(const char* path);
  static std::FILE* openForDigest(const char* path);

  // Match when the file's MD5 equals md5 or md5Extra, mismatch when it equals neither,
  // else an error with the code of the step that failed. Leaves "<version>###<digest>"
  // in path + ".db" whenever the digest was computed.
  static DigestVerdict checkMD5(const std::string& path, const std::string& md5,
                                const std::string& md5Extra, const std::string& version,
                                DigestFileOpener open = openForDigest);

  // Content-delivery and mirror hosts: "cdn" or "dl." anywhere in the address.
  static bool isDeliveryHost(const std::string& url);

 private:
  IEventSink& events_;
  IDownloadProgressReceiver* progress_;
  DownloadSettings settings_;
  std::function<bool()> isOnline_;
  const platform::ITickSource& ticks_;
  std::function<bool()> stopRequested_;
  int64_t expectedSize_ = 0;
  Report report_;
};

}  // namespace qm
