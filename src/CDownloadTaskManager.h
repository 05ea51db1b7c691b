// The tasks of one download: 1 MiB byte ranges of the remote file with their progress,
// generated from the remote size or restored from the task-info file that lets a later
// run resume where this one stopped.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CTaskManager.h"
#include "DownloadSettings.h"
#include "DownloadTask.h"
#include "RangeAnswer.h"

namespace qm {

class ConnectionShare;

// What the size probe learnt about the address besides the file: the status of the final
// answer and the address it came from (after redirects).
struct ProbeAnswer {
  long status = 0;
  std::string address;
};

class CDownloadTaskManager : public CTaskManager {
 public:
  CDownloadTaskManager(std::string remotePath, std::string localPath, std::string taskInfoPath,
                       const DownloadSettings& settings = {}, ConnectionShare* connections = nullptr);

  errorcode loadDownloadTask();
  errorcode generateDownloadTask();
  // The remote size, 0 when not available (no success answer, no size); follows
  // redirects into remotePath and keeps the file's validators for later answers.
  int64_t getContentLength();
  bool taskInfoExists() const;
  int readTaskInfo();
  int saveTaskInfo();
  errorcode verifyTasks();

  // Takes the last pending task that may go, as popTaskWhere does, and with it the
  // adjacent tasks of the file that wait right before it in the pending list, up to
  // maxTasks in all, so that one request covers them: a task joins only while the one
  // after it is untouched and it is not complete itself, so the run has no gap and no
  // byte is fetched twice. In file order; empty when nothing may go.
  std::vector<DownloadTask*> popRun(const std::function<bool(const Task&)>& mayGo, size_t maxTasks);

  // Waiting tasks that still need bytes: the others were written to their end by a
  // run and only wait to be marked Completed.
  size_t tasksWaitingForBytes() const;
  // Bytes the requests in flight have still to write.
  int64_t bytesLeftInFlight() const;

  int64_t downloadedSize() const;
  int32_t totalRequestTimes() const;
  int64_t addDownloadTime(int64_t milliseconds);
  void resetTasks();
  // Counts every task's progress afresh, after progress was made outside the handed-out
  // tasks (a stream through the whole file).
  void recount();

  DownloadTask* task(size_t index) const { return static_cast<DownloadTask*>(allTasks_[index].get()); }
  const std::string& remotePath() const { return remotePath_; }
  const std::string& localPath() const { return localPath_; }
  const std::string& taskInfoPath() const { return taskInfoPath_; }
  int64_t contentLength() const { return contentLength_; }
  int64_t downloadTime() const { return downloadTime_; }
  const RemoteFile& remoteFile() const { return remote_; }
  const ProbeAnswer& probeAnswer() const { return probe_; }

 protected:
  void taskTaken(Task& task) override;
  void taskReturned(Task& task) override;

 private:
  void markLastTask();
  // Tasks that claim bytes past the end of the local file (deleted or cut since the
  // task-info file was written) start again from what is really there.
  void fitTasksToLocalFile();

  std::string taskInfoPath_;
  std::string remotePath_;
  std::string localPath_;
  int64_t contentLength_ = 0;
  int64_t downloadTime_ = 0;
  DownloadSettings settings_;
  ConnectionShare* connections_;
  RemoteFile remote_;
  ProbeAnswer probe_;
  // Progress and requests of the tasks that are not handed out; the handed-out ones are
  // added when asked, so no question walks every task.
  int64_t settledBytes_ = 0;
  int64_t settledRequests_ = 0;
  // Waiting tasks written to their end and not yet marked Completed.
  int64_t writtenWaiting_ = 0;
};

}  // namespace qm
