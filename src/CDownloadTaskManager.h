// The tasks of one download: 1 MiB byte ranges of the remote file with their progress,
// generated from the remote size or restored from the task-info file that lets a later
// run resume where this one stopped.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "CDownloaderTimings.h"
#include "CTaskManager.h"

namespace qm {

inline constexpr int64_t kTaskSize = 1048576;

// One byte range. Fields shared with a running worker are atomic so the control thread
// reads whole values.
struct DownloadTask : Task {
  std::string RemotePath;
  std::string LocalPath;
  int64_t StartPos = 0;
  // Last byte of the range; for the last task the file length itself.
  int64_t EndPos = 0;
  std::atomic<int64_t> DownloadedPos{0};
  std::atomic<int32_t> RequestTimes{0};
  // The range ends the file (its EndPos is the length, one past the last byte).
  // Not kept in the task-info file: it follows from the tiling.
  bool LastTask = false;

  // One past the last byte this range may write.
  int64_t writeLimit() const { return LastTask ? EndPos : EndPos + 1; }
};

class CDownloadTaskManager : public CTaskManager {
 public:
  CDownloadTaskManager(std::string remotePath, std::string localPath, std::string taskInfoPath,
                       const DownloadTimings& timings = {});

  errorcode loadDownloadTask();
  errorcode generateDownloadTask();
  // The remote size, 0 when not available; follows redirects into remotePath.
  int64_t getContentLength();
  bool taskInfoExists() const;
  int readTaskInfo();
  int saveTaskInfo();
  errorcode verifyTasks();

  int64_t downloadedSize() const;
  int32_t totalRequestTimes() const;
  int64_t addDownloadTime(int64_t milliseconds);
  void resetTasks();

  DownloadTask* task(size_t index) const { return static_cast<DownloadTask*>(allTasks[index].get()); }
  const std::string& remotePath() const { return remotePath_; }
  const std::string& localPath() const { return localPath_; }
  const std::string& taskInfoPath() const { return taskInfoPath_; }
  int64_t contentLength() const { return ContentLength; }
  int64_t downloadTime() const { return DownloadTime; }

 private:
  void markLastTask();

  std::string taskInfoPath_;
  std::string remotePath_;
  std::string localPath_;
  int64_t ContentLength = 0;
  int64_t DownloadTime = 0;
  DownloadTimings timings_;
};

}  // namespace qm
