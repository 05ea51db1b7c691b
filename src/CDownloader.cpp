#include "CDownloader.h"

#include <chrono>
#include <filesystem>
#include <sstream>

#include "logging/DiagnosticLog.h"
#include "platform/Ticks.h"

namespace qm {

namespace {

constexpr int64_t kKiB = 1024;
constexpr int64_t kMiB = 1048576;
constexpr int64_t kGiB = 1073741824;

// The unit groups of a count; a group is present when its number was taken.
struct UnitGroups {
  int64_t value[4] = {0, 0, 0, 0};  // G, M, K, B
  bool present[4] = {false, false, false, false};
};

UnitGroups unitGroups(int64_t bytes) {
  UnitGroups groups;
  const int64_t units[3] = {kGiB, kMiB, kKiB};
  for (int i = 0; i < 3; ++i) {
    if (bytes > units[i]) {
      groups.value[i] = bytes / units[i];
      groups.present[i] = true;
      bytes %= units[i];
    }
  }
  if (bytes > 0) {
    groups.value[3] = bytes;
    groups.present[3] = true;
  }
  return groups;
}

double cutToTwoDecimals(double value) { return static_cast<double>(static_cast<int64_t>(value * 100)) / 100; }

std::string streamed(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

}  // namespace

std::string sizeToUnits(int64_t bytes) {
  static const char kLetters[4] = {'G', 'M', 'K', 'B'};
  UnitGroups groups = unitGroups(bytes);
  std::string text;
  for (int i = 0; i < 4; ++i) {
    if (groups.present[i]) text += std::to_string(groups.value[i]) + kLetters[i];
  }
  return text;
}

std::string sizeToText(int64_t bytes) {
  if (bytes == 0) return "0.00B";
  static const char kLetters[4] = {'G', 'M', 'K', 'B'};
  UnitGroups groups = unitGroups(bytes);
  for (int i = 0; i < 3; ++i) {
    if (!groups.present[i]) continue;
    // Only the next smaller unit contributes to the fraction.
    double fraction = groups.present[i + 1] ? static_cast<double>(groups.value[i + 1]) / 1024 : 0;
    return streamed(groups.value[i] + cutToTwoDecimals(fraction)) + kLetters[i];
  }
  if (groups.present[3]) return std::to_string(groups.value[3]) + "B";
  return "0.00B";
}

CDownloader::CDownloader(std::string url, std::string localPath, std::string taskInfoPath,
                         int threadCount, const DownloadTimings& timings)
    : url_(std::move(url)),
      localPath_(std::move(localPath)),
      taskInfoPath_(std::move(taskInfoPath)),
      threadCount_(threadCount),
      timings_(timings),
      taskManager_(url_, localPath_, taskInfoPath_, timings_),
      threadManager_(localPath_, timings_) {
  info_.tick = platform::tickCount();
  controlThread_ = std::thread([this] { downloaderThread(); });
}

CDownloader::~CDownloader() {
  stop();
  waitForControlThread();
}

errorcode CDownloader::downloadInit(bool /*deliveryHost*/) {
  if (threadManager_.createThreads(threadCount_) == 0) return errorcode::OpenLocalFileFail;
  errorcode result = taskManager_.loadDownloadTask();
  if (result != errorcode::Success) {
    QLOG << " [Error]: " << "error to loadDownloadTask";
    return result;
  }
  // A file left from a larger earlier version would keep a tail that is not part of
  // this one once every range is written.
  std::error_code ignored;
  auto localSize = std::filesystem::file_size(localPath_, ignored);
  if (!ignored && static_cast<int64_t>(localSize) > taskManager_.contentLength()) {
    std::filesystem::resize_file(localPath_, static_cast<uintmax_t>(taskManager_.contentLength()), ignored);
  }
  dispatched_ = false;
  prepared_ = true;
  return errorcode::Success;
}

int CDownloader::start() {
  state_ = DownloadRun;
  return 1;
}

int CDownloader::stop() {
  state_ = DownloadStop;
  return 1;
}

void CDownloader::waitForControlThread() {
  if (controlThread_.joinable()) controlThread_.join();
}

DownloadInfo CDownloader::info() const {
  std::lock_guard<std::mutex> guard(infoLock_);
  return info_;
}

int CDownloader::updateDownloadInfo() {
  uint32_t now = platform::tickCount();
  int64_t bytes = taskManager_.downloadedSize();
  DownloadInfo previous = info();
  if (now == previous.tick) return 1;

  uint32_t elapsed = now - previous.tick;
  DownloadInfo next;
  next.tick = now;
  next.downloaded = bytes;
  next.downloadTime = taskManager_.addDownloadTime(elapsed);
  next.speed = sizeToText((bytes - previous.downloaded) * 1000 / elapsed) + "/S";
  int64_t length = taskManager_.contentLength();
  next.percent = length == 0 ? 0
                             : static_cast<double>(static_cast<int64_t>(
                                   static_cast<double>(bytes) / static_cast<double>(length) * 10000)) /
                                   100;
  next.averageSpeed = sizeToText(next.averageBytesPerSecond()) + "/S";
  next.requestTimes = taskManager_.totalRequestTimes();

  std::lock_guard<std::mutex> guard(infoLock_);
  info_ = std::move(next);
  return 1;
}

void CDownloader::pause(int64_t milliseconds) const {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void CDownloader::downloaderThread() {
  double saves = 0;
  for (;;) {
    int32_t state = state_.load();
    if (state == DownloadWait) {
      pause(timings_.controlCycleMs);
      continue;
    }
    if (state == DownloadRun) {
      if (info().percent / 10 > saves) {
        saves += 1;
        taskManager_.saveTaskInfo();
      }
      if (!taskManager_.hasUnfinishedTasks() && !threadManager_.hasBusyThreads()) {
        state_ = DownloadStop;
        pause(timings_.stopSettleMs);
        QLOG << " Download will stop";
        continue;
      }
      dispatched_ = true;
      threadManager_.collectIdleThreads();
      taskManager_.requeueTasks();
      updateDownloadInfo();
      while (taskManager_.hasPendingTasks() && threadManager_.hasIdleThreads()) {
        threadManager_.dispatchTask(static_cast<DownloadTask*>(taskManager_.popTask()));
      }
      pause(timings_.controlCycleMs);
      continue;
    }
    // DownloadStop: let the busy workers finish their requests first.
    if (threadManager_.hasBusyThreads()) {
      threadManager_.collectIdleThreads();
      taskManager_.requeueTasks();
      updateDownloadInfo();
      pause(timings_.stopWaitCycleMs);
      continue;
    }
    bool prepared = prepared_.load();
    if (!taskManager_.allTasksCompleted()) {
      QLOG << " Stopping Download," << "Mission Failed";
      if (prepared) taskManager_.saveTaskInfo();
    }
    threadManager_.stopIdleThreads();
    updateDownloadInfo();
    QLOG << " Stopping Download," << "Update DownloadInfo";
    if (prepared) taskManager_.saveTaskInfo();
    QLOG << " Download Stopped！";
    return;
  }
}

}  // namespace qm
