// A worker that serves one download task, or a run of adjacent ones, per wake-up with one
// ranged request, writing into the download's local file at the tasks' positions. For a
// server that ignores ranges it can instead stream the whole file from byte 0 through
// every task.
#pragma once

#include <vector>

#include "CThread.h"
#include "DownloadSettings.h"

namespace qm {

class CDownloadTaskManager;
class ConnectionShare;
struct RemoteFile;
namespace platform {
class PositionedFile;
}

// What every request of one download shares with its workers.
struct DownloadContext {
  platform::PositionedFile* file = nullptr;     // not owned
  const RemoteFile* remote = nullptr;           // the probed file; not owned
  ConnectionShare* connections = nullptr;       // null: no sharing; not owned
  const CDownloadTaskManager* tasks = nullptr;  // for a stream through every task
};

class CDownloadThread : public CThread {
 public:
  CDownloadThread(Doorbell& finished, const DownloadContext& context,
                  const DownloadSettings& settings);
  ~CDownloadThread() override;

  // Marks a finished range Completed without a request; otherwise requests the rest of
  // the range or run once (or streams the file when asked to), counts the request on
  // its first task, records how it ended for each task and marks them Attempted whatever
  // happened: a task the body went past ended with progress, the task it stopped in
  // ended as the request did, the tasks after it had no request of their own.
  int run() override;

  // The next wake-up requests the run (adjacent tasks in file order, as the task
  // manager's popRun hands them out) with one request. Returns 1.
  int assignRun(std::vector<DownloadTask*> run);
  // The next wake-up streams the whole file from byte 0; task carries the request count.
  int assignStream(DownloadTask* task);

  const DownloadContext& context() const { return context_; }

 private:
  DownloadContext context_;
  DownloadSettings settings_;
  std::atomic<bool> stream_{false};
  // Written before the wake-up like the task itself; empty: the task alone.
  std::vector<DownloadTask*> run_;
};

}  // namespace qm
