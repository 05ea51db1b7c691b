// The one way to download a file: owns the task manager and the worker pool of the
// download, runs a control thread that hands tasks to idle workers, publishes progress,
// saves the task-info file as the download advances, and stops by itself when done.
//
// Calling order: construct; downloadInit; if that fails, stop, waitForControlThread,
// destroy. Otherwise start; watch info() and state(); when the state is DownloadStop
// (done) or after stop(), waitForControlThread, optionally updateDownloadInfo, destroy.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CDownloadTaskManager.h"
#include "CDownloadThreadManager.h"
#include "ConnectionShare.h"
#include "DownloadSettings.h"
#include "RetryPacing.h"
#include "platform/Ticks.h"

namespace qm {

struct DownloadInfo {
  uint32_t tick = 0;              // tick count of the last update
  int64_t downloaded = 0;         // downloadedSize of the task manager
  std::string speed = "0.0B/S";   // over the last update interval
  double percent = 0;             // cut to two decimals
  int64_t downloadTime = 0;       // milliseconds, over all runs
  std::string averageSpeed = "0.0B/S";
  int32_t requestTimes = 0;

  // Moves in steps of 1000 bytes per second.
  int64_t averageBytesPerSecond() const {
    return downloadTime == 0 ? 0 : downloaded / downloadTime * 1000;
  }
};

// Unit groups of a byte count: "1G512M3K7B"; comparisons are strict, so 1024 bytes
// read "1024B".
std::string sizeToUnits(int64_t bytes);
// One number with a unit letter: "1.5K", "2.5M", "1024B"; 0 and negatives "0.00B".
std::string sizeToText(int64_t bytes);

class CDownloader {
 public:
  enum State : int32_t { DownloadStop = 0, DownloadRun = 1, DownloadWait = 2 };

  // Starts the control thread at once; it waits for start().
  CDownloader(std::string url, std::string localPath, std::string taskInfoPath, int threadCount,
              const DownloadSettings& settings = {},
              const platform::ITickSource& ticks = platform::SteadyTicks::instance());
  // Stops the download if still running and joins the control thread and the workers.
  ~CDownloader();
  CDownloader(const CDownloader&) = delete;
  CDownloader& operator=(const CDownloader&) = delete;

  // Opens the local file, creates the workers and prepares the tasks. The delivery-host
  // flag is the caller's knowledge of the address; the engine does not act on it.
  errorcode downloadInit(bool deliveryHost);
  int start();
  int stop();
  int updateDownloadInfo();
  void waitForControlThread();

  DownloadInfo info() const;
  int32_t state() const { return state_.load(); }
  bool dispatched() const { return dispatched_.load(); }
  // The remote size and the number of tasks; they change only when the file changed on
  // the server and the download started over.
  int64_t contentLength() const { return contentLength_.load(); }
  size_t taskCount() const { return taskCount_.load(); }
  // How often the download started over because the file changed on the server.
  int restarts() const { return restarts_.load(); }
  // The size probe's final answer; valid after downloadInit.
  const ProbeAnswer& probeAnswer() const { return taskManager_.probeAnswer(); }

 private:
  void downloaderThread();
  // Takes back the tasks of workers that went idle and learns from how they ended.
  void collectFinishedRequests();
  // Hands tasks (or the stream through all of them) to idle workers.
  void dispatchWork();
  bool dispatchStream();
  // After the file changed on the server: fresh tasks from a fresh probe.
  bool startOver();
  void publishShape();
  void fitLocalFileToSize();
  void pause(int64_t milliseconds);

  std::string url_;
  std::string localPath_;
  std::string taskInfoPath_;
  int threadCount_;
  DownloadSettings settings_;
  const platform::ITickSource& ticks_;
  std::atomic<int32_t> state_{DownloadWait};
  std::atomic<bool> dispatched_{false};
  // Without tasks from a successful set-up, the final save would replace an earlier
  // run's task-info file with an empty one and lose its progress.
  std::atomic<bool> prepared_{false};
  std::atomic<int64_t> contentLength_{0};
  std::atomic<size_t> taskCount_{0};
  std::atomic<int> restarts_{0};
  mutable std::mutex infoLock_;
  DownloadInfo info_;
  // Outlives every handle that uses it: declared before the managers that make them.
  std::unique_ptr<ConnectionShare> connections_;
  CDownloadTaskManager taskManager_;
  CDownloadThreadManager threadManager_;

  // Kept by the control thread only.
  RetryPacing pacing_;
  bool rangesIgnored_ = false;  // the server sends whole files: stream from byte 0
  bool streaming_ = false;      // a stream is in flight
  bool remoteChanged_ = false;  // an answer came from another version of the file

  std::thread controlThread_;
};

}  // namespace qm
