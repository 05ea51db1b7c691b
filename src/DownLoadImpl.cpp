#include "DownLoadImpl.h"

#include <chrono>
#include <thread>

#include "CDownloader.h"
#include "logging/DiagnosticLog.h"
#include "platform/NetworkState.h"
#include "platform/Paths.h"

namespace qm {

namespace {

// The speeds the watch loop samples, in MiB per second.
struct SpeedSamples {
  double minSpeed = 102400.0;
  double maxSpeed = 0.0;

  void add(double speed) {
    if (speed > maxSpeed) maxSpeed = speed;
    if (speed < minSpeed) minSpeed = speed;
  }
};

// Folds progress reports so the window gets at most one per interval, and none that
// repeats the last one.
class ProgressPacer {
 public:
  ProgressPacer(IDownloadProgressReceiver* receiver, int64_t intervalMs, const platform::ITickSource& ticks)
      : receiver_(receiver), intervalMs_(intervalMs), ticks_(ticks) {}

  void report(int64_t done, int64_t total) {
    if (!receiver_ || (done == lastDone_ && total == lastTotal_)) return;
    uint32_t now = ticks_.now();
    if (reported_ && static_cast<int64_t>(now - lastTick_) < intervalMs_) return;
    receiver_->setDownloadProgress(done, total);
    reported_ = true;
    lastTick_ = now;
    lastDone_ = done;
    lastTotal_ = total;
  }

 private:
  IDownloadProgressReceiver* receiver_;
  int64_t intervalMs_;
  const platform::ITickSource& ticks_;
  bool reported_ = false;
  uint32_t lastTick_ = 0;
  int64_t lastDone_ = -1;
  int64_t lastTotal_ = -1;
};

// Asks the system whether the machine is online at most once per interval: the answer
// changes rarely and the question costs a walk over the network interfaces.
class NetworkWatch {
 public:
  NetworkWatch(const std::function<bool()>& isOnline, int64_t intervalMs, const platform::ITickSource& ticks)
      : isOnline_(isOnline), intervalMs_(intervalMs), ticks_(ticks) {}

  bool online() {
    uint32_t now = ticks_.now();
    if (asked_ && static_cast<int64_t>(now - lastAsked_) < intervalMs_) return true;
    asked_ = true;
    lastAsked_ = now;
    return isOnline_();
  }

 private:
  const std::function<bool()>& isOnline_;
  int64_t intervalMs_;
  const platform::ITickSource& ticks_;
  bool asked_ = false;
  uint32_t lastAsked_ = 0;
};

void reportSpeeds(IEventSink& events, const DownloadInfo& info, const SpeedSamples& samples) {
  std::string average = events::speedLabel(static_cast<double>(info.averageBytesPerSecond()) / kMiB, true);
  QLOG << " Average speed: " << average;
  events.post(events::kDownloadRate, average);
  events.post(events::kTotalRequestTimes, std::to_string(info.requestTimes));
  std::string lowest = events::speedLabel(samples.minSpeed);
  std::string highest = events::speedLabel(samples.maxSpeed);
  events.post(events::kDownloadRateMin, lowest);
  events.post(events::kDownloadRateMax, highest);
  QLOG << " Download speed range " << lowest << " - " << highest;
}

}  // namespace

CDownLoadImpl::CDownLoadImpl(IEventSink& events, IDownloadProgressReceiver* progress,
                             const DownloadSettings& settings, std::function<bool()> isOnline,
                             const platform::ITickSource& ticks)
    : events_(events), progress_(progress), settings_(settings), isOnline_(std::move(isOnline)), ticks_(ticks) {
  if (!isOnline_) isOnline_ = [] { return platform::IfAddrsNetworkState().isNetworkConnected(); };
}

bool CDownLoadImpl::isDeliveryHost(const std::string& url) {
  return url.find("cdn") != std::string::npos || url.find("dl.") != std::string::npos;
}

int CDownLoadImpl::SuperDownloadFile(const std::string& url, const std::string& localPath,
                                     const std::string& /*expectedMd5*/) {
  report_ = Report{};
  bool deliveryHost = isDeliveryHost(url);
  // Every exit below leaves through the downloader's destructor, which stops it and
  // waits for its threads, so the task-info file is final for a later resume.
  CDownloader downloader(url, localPath, localPath + platform::kTaskInfoSuffix, kWorkerCount, settings_, ticks_);
  errorcode setUp = downloader.downloadInit(deliveryHost);
  report_.probeStatus = downloader.probeAnswer().status;
  report_.probeAddress = downloader.probeAnswer().address;
  if (setUp != errorcode::Success) {
    downloader.stop();
    downloader.waitForControlThread();
    return kSetUpFailed;
  }
  if (expectedSize_ > 0 && downloader.contentLength() != expectedSize_) {
    QLOG << " Remote size " << downloader.contentLength() << " differs from the expected size " << expectedSize_;
  }
  downloader.start();

  uint32_t lastTick = ticks_.now();
  int64_t lastBytes = 0;
  bool noSpeedReported = false;
  SpeedSamples samples;
  ProgressPacer pacer(progress_, settings_.progressIntervalMs, ticks_);
  NetworkWatch network(isOnline_, settings_.networkCheckIntervalMs, ticks_);

  auto giveUp = [&](int result) {
    downloader.stop();
    downloader.waitForControlThread();
    report_.restarts = downloader.restarts();
    return result;
  };

  for (;;) {
    DownloadInfo info = downloader.info();
    int32_t state = downloader.state();
    // Read each pass: a file that changed on the server gives a new size and new tasks.
    const int64_t taskCount = static_cast<int64_t>(downloader.taskCount());
    const int64_t total = downloader.contentLength();
    if (!network.online()) return giveUp(kOffline);
    if (stopRequested_ && stopRequested_()) return giveUp(kStopRequested);

    int32_t sinceGrowth = static_cast<int32_t>(info.tick - lastTick);
    if (info.downloaded > lastBytes) {
      if (sinceGrowth > 0) {
        samples.add(static_cast<double>(info.downloaded - lastBytes) / kMiB / (sinceGrowth / 1000.0));
      }
      lastBytes = info.downloaded;
      lastTick = info.tick;
    } else if (info.downloaded == lastBytes) {
      if (sinceGrowth >= settings_.noSpeedReportMs && !noSpeedReported) {
        noSpeedReported = true;
        events_.post(events::kNoDownloadSpeed);
      }
      if (sinceGrowth >= settings_.stallLimitMs) return giveUp(kStalled);
    }

    if (deliveryHost && info.requestTimes > 3 * taskCount) {
      QLOG << " ---cdn fail:" << info.requestTimes << " > 3 * " << taskCount;
      return giveUp(kTooManyRequests);
    }

    if (state == CDownloader::DownloadStop) {
      downloader.waitForControlThread();
      downloader.updateDownloadInfo();
      report_.restarts = downloader.restarts();
      DownloadInfo final = downloader.info();
      if (report_.restarts > 0) {
        QLOG << " The download started over " << report_.restarts << " times: the file changed on the server";
      }
      if (final.downloaded < downloader.contentLength() || downloader.contentLength() == 0) return kSetUpFailed;
      if (downloader.dispatched()) reportSpeeds(events_, final, samples);
      return kComplete;
    }

    pacer.report(info.downloaded, total);
    // Paced: the watch needs no more than a few passes per control cycle, and a busy
    // loop here would take a core from the transfer it watches.
    std::this_thread::sleep_for(std::chrono::milliseconds(settings_.watchPaceMs));
  }
}

}  // namespace qm
