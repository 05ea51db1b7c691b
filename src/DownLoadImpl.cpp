#include "DownLoadImpl.h"

#include <chrono>
#include <thread>

#include "CDownloader.h"
#include "logging/DiagnosticLog.h"
#include "platform/NetworkState.h"
#include "platform/Paths.h"
#include "platform/Ticks.h"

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
  ProgressPacer(IDownloadProgressReceiver* receiver, int64_t intervalMs)
      : receiver_(receiver), intervalMs_(intervalMs) {}

  void report(int64_t done, int64_t total) {
    if (!receiver_ || (done == lastDone_ && total == lastTotal_)) return;
    uint32_t now = platform::tickCount();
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
  bool reported_ = false;
  uint32_t lastTick_ = 0;
  int64_t lastDone_ = -1;
  int64_t lastTotal_ = -1;
};

void reportSpeeds(IEventSink& events, const DownloadInfo& info, const SpeedSamples& samples) {
  std::string average = events::speedLabel(static_cast<double>(info.averageBytesPerSecond()) / 1048576, true);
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
                             const DownloadTimings& timings, std::function<bool()> isOnline)
    : events_(events), progress_(progress), timings_(timings), isOnline_(std::move(isOnline)) {
  if (!isOnline_) isOnline_ = [] { return platform::IfAddrsNetworkState().isNetworkConnected(); };
}

bool CDownLoadImpl::isDeliveryHost(const std::string& url) {
  return url.find("cdn") != std::string::npos || url.find("dl.") != std::string::npos;
}

int CDownLoadImpl::SuperDownloadFile(const std::string& url, const std::string& localPath,
                                     const std::string& /*expectedMd5*/) {
  bool deliveryHost = isDeliveryHost(url);
  // Every exit below leaves through the downloader's destructor, which stops it and
  // waits for its threads, so the task-info file is final for a later resume.
  CDownloader downloader(url, localPath, localPath + platform::kTaskInfoSuffix, kWorkerCount, timings_);
  if (downloader.downloadInit(deliveryHost) != errorcode::Success) {
    downloader.stop();
    downloader.waitForControlThread();
    return kSetUpFailed;
  }
  downloader.start();

  const int64_t taskCount = static_cast<int64_t>(downloader.taskCount());
  const int64_t total = downloader.contentLength();
  uint32_t lastTick = platform::tickCount();
  int64_t lastBytes = 0;
  bool noSpeedReported = false;
  SpeedSamples samples;
  ProgressPacer pacer(progress_, timings_.progressIntervalMs);

  auto giveUp = [&](int result) {
    downloader.stop();
    downloader.waitForControlThread();
    return result;
  };

  for (;;) {
    DownloadInfo info = downloader.info();
    int32_t state = downloader.state();
    if (!isOnline_()) return giveUp(kOffline);

    int32_t sinceGrowth = static_cast<int32_t>(info.tick - lastTick);
    if (info.downloaded > lastBytes) {
      if (sinceGrowth > 0) {
        samples.add(static_cast<double>(info.downloaded - lastBytes) / 1024 / 1024 / (sinceGrowth / 1000.0));
      }
      lastBytes = info.downloaded;
      lastTick = info.tick;
    } else if (info.downloaded == lastBytes) {
      if (sinceGrowth >= timings_.noSpeedReportMs && !noSpeedReported) {
        noSpeedReported = true;
        events_.post(events::kNoDownloadSpeed);
      }
      if (sinceGrowth >= timings_.stallLimitMs) return giveUp(kStalled);
    }

    if (deliveryHost && info.requestTimes > 3 * taskCount) {
      QLOG << " ---cdn fail:" << info.requestTimes << " > 3 * " << taskCount;
      return giveUp(kTooManyRequests);
    }

    if (state == CDownloader::DownloadStop) {
      downloader.waitForControlThread();
      downloader.updateDownloadInfo();
      DownloadInfo final = downloader.info();
      if (final.downloaded < total) return kSetUpFailed;
      if (downloader.dispatched()) reportSpeeds(events_, final, samples);
      return kComplete;
    }

    pacer.report(info.downloaded, total);
    // Paced: the watch needs no more than a few passes per control cycle, and a busy
    // loop here would take a core from the transfer it watches.
    std::this_thread::sleep_for(std::chrono::milliseconds(timings_.watchPaceMs));
  }
}

}  // namespace qm
