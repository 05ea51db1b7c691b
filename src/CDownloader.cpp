#include "CDownloader.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>

#include "logging/DiagnosticLog.h"
#include "reporting/EventCatalogue.h"

namespace qm {

namespace {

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

// How many adjacent tasks each request of one dispatch round may cover: the tasks still
// to be fetched shared out among the workers, the ones left over one more each to the
// first runs, so that workers finish together (to the task). Shares are counted once
// per round: recounted after each run, the first worker would get the most.
class RunShares {
 public:
  RunShares(size_t waiting, int workers, int maxTasks)
      : base_(waiting / static_cast<size_t>(std::max(workers, 1))),
        extra_(waiting % static_cast<size_t>(std::max(workers, 1))),
        max_(static_cast<size_t>(std::max(maxTasks, 1))) {}

  size_t next() {
    size_t share = base_ + (given_++ < extra_ ? 1 : 0);
    return std::clamp<size_t>(share, 1, max_);
  }
  // The last share went unused.
  void giveBack() { --given_; }

 private:
  size_t base_;
  size_t extra_;
  size_t max_;
  size_t given_ = 0;
};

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
    return streamed(groups.value[i] + events::cutToTwoDecimals(fraction)) + kLetters[i];
  }
  if (groups.present[3]) return std::to_string(groups.value[3]) + "B";
  return "0.00B";
}

CDownloader::CDownloader(std::string url, std::string localPath, std::string taskInfoPath,
                         int threadCount, const DownloadSettings& settings,
                         const platform::ITickSource& ticks)
    : url_(std::move(url)),
      localPath_(std::move(localPath)),
      taskInfoPath_(std::move(taskInfoPath)),
      threadCount_(threadCount),
      settings_(settings),
      ticks_(ticks),
      connections_(settings_.shareConnections ? std::make_unique<ConnectionShare>() : nullptr),
      taskManager_(url_, localPath_, taskInfoPath_, settings_, connections_.get()),
      threadManager_(localPath_, settings_),
      pacing_(settings_.retry) {
  info_.tick = ticks_.now();
  threadManager_.shareWithWorkers(&taskManager_.remoteFile(), connections_.get(), &taskManager_);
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
  fitLocalFileToSize();
  publishShape();
  dispatched_ = false;
  prepared_ = true;
  return errorcode::Success;
}

void CDownloader::fitLocalFileToSize() {
  // A file left from a larger earlier version would keep a tail that is not part of
  // this one once every range is written.
  std::error_code ignored;
  auto localSize = std::filesystem::file_size(localPath_, ignored);
  if (!ignored && static_cast<int64_t>(localSize) > taskManager_.contentLength()) {
    std::filesystem::resize_file(localPath_, static_cast<uintmax_t>(taskManager_.contentLength()), ignored);
  }
}

void CDownloader::publishShape() {
  contentLength_ = taskManager_.contentLength();
  taskCount_ = taskManager_.taskListSize();
}

int CDownloader::start() {
  state_ = DownloadRun;
  threadManager_.doorbell().ring();
  return 1;
}

int CDownloader::stop() {
  state_ = DownloadStop;
  threadManager_.doorbell().ring();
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
  uint32_t now = ticks_.now();
  // A stream moves the positions of tasks that are not handed out.
  if (streaming_) taskManager_.recount();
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

void CDownloader::pause(int64_t milliseconds) {
  if (milliseconds > 0) threadManager_.doorbell().waitFor(std::chrono::milliseconds(milliseconds));
}

void CDownloader::collectFinishedRequests() {
  threadManager_.collectIdleThreads();
  std::vector<Task*> returned;
  taskManager_.requeueTasks(&returned);
  uint32_t now = ticks_.now();
  for (Task* each : returned) {
    auto& task = static_cast<DownloadTask&>(*each);
    pacing_.requestEnded(task, now);
    RequestOutcome outcome = task.LastOutcome;
    if (outcome == RequestOutcome::WholeBody && !rangesIgnored_) {
      QLOG << " The server ignores ranges: the file comes in one stream from byte 0";
      rangesIgnored_ = true;
    } else if (outcome == RequestOutcome::RemoteChanged) {
      remoteChanged_ = true;
    }
    if (outcome != RequestOutcome::Progressed && outcome != RequestOutcome::None) {
      QLOG << " Thread: " << task.TaskId << " request ended " << toText(outcome) << ", next in "
           << (pacing_.probing() ? "one request at a time" : std::to_string(task.RetryDelayMs) + " ms");
    }
  }
  if (streaming_ && !threadManager_.hasBusyThreads()) {
    streaming_ = false;
    taskManager_.recount();
  }
}

void CDownloader::dispatchWork() {
  const uint32_t now = ticks_.now();
  if (!pacing_.mayDispatchAny(now, threadManager_.busyCount())) return;
  if (rangesIgnored_) {
    // Ranges the stream finished are completed without a request; the rest need a stream.
    while (threadManager_.hasIdleThreads()) {
      Task* done = taskManager_.popTaskWhere([](const Task& task) {
        const auto& range = static_cast<const DownloadTask&>(task);
        return range.written();
      });
      if (!done) break;
      threadManager_.dispatchTask(static_cast<DownloadTask*>(done));
    }
    if (!threadManager_.hasBusyThreads() && taskManager_.hasPendingTasks()) dispatchStream();
    return;
  }
  auto ready = [&](const Task& pending) {
    return pacing_.taskReady(static_cast<const DownloadTask&>(pending), now);
  };
  // The work in flight counts too: a worker that goes idle while the others are still
  // busy takes what lets it finish with them, not a share of what waits alone.
  size_t inFlight = static_cast<size_t>((taskManager_.bytesLeftInFlight() + kTaskSize / 2) / kTaskSize);
  RunShares shares(taskManager_.tasksWaitingForBytes() + inFlight, threadCount_, settings_.maxRunTasks);
  while (threadManager_.hasIdleThreads()) {
    std::vector<DownloadTask*> run = taskManager_.popRun(ready, shares.next());
    if (run.empty()) break;
    // A written task is only marked Completed: it takes no share of the bytes.
    if (run.size() == 1 && run.front()->written()) shares.giveBack();
    threadManager_.dispatchRun(std::move(run));
    if (!pacing_.mayDispatchAny(now, threadManager_.busyCount())) break;
  }
}

bool CDownloader::dispatchStream() {
  Task* carrier = taskManager_.popTask();
  if (!carrier) return false;
  streaming_ = true;
  threadManager_.dispatchStream(static_cast<DownloadTask*>(carrier));
  return true;
}

bool CDownloader::startOver() {
  remoteChanged_ = false;
  if (restarts_ >= settings_.maxRestarts) {
    QLOG << " [Error]: " << "The file keeps changing on the server; started over " << restarts_.load()
         << " times";
    return false;
  }
  restarts_ += 1;
  QLOG << " The file changed on the server: starting over (" << restarts_.load() << ")";
  taskManager_.resetTasks();
  std::error_code ignored;
  std::filesystem::remove(taskInfoPath_, ignored);
  if (taskManager_.generateDownloadTask() != errorcode::Success) return false;
  fitLocalFileToSize();
  publishShape();
  pacing_ = RetryPacing(settings_.retry);
  rangesIgnored_ = false;
  return true;
}

void CDownloader::downloaderThread() {
  double saves = 0;
  for (;;) {
    int32_t state = state_.load();
    if (state == DownloadWait) {
      pause(settings_.controlCycleMs);
      continue;
    }
    if (state == DownloadRun) {
      if (info().percent / 10 > saves) {
        saves += 1;
        taskManager_.saveTaskInfo();
      }
      if (remoteChanged_ && !threadManager_.hasBusyThreads()) {
        if (startOver()) {
          saves = 0;
        } else {
          // Nothing of the old version may be resumed.
          prepared_ = false;
          state_ = DownloadStop;
        }
        continue;
      }
      if (!taskManager_.hasUnfinishedTasks() && !threadManager_.hasBusyThreads()) {
        state_ = DownloadStop;
        pause(settings_.stopSettleMs);
        QLOG << " Download will stop";
        continue;
      }
      dispatched_ = true;
      collectFinishedRequests();
      updateDownloadInfo();
      if (!remoteChanged_) dispatchWork();
      pause(settings_.controlCycleMs);
      continue;
    }
    // DownloadStop: let the busy workers finish their requests first.
    if (threadManager_.hasBusyThreads()) {
      collectFinishedRequests();
      updateDownloadInfo();
      pause(settings_.stopWaitCycleMs);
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
