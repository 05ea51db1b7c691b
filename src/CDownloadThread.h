// A worker that serves one download task per wake-up with one ranged request, writing
// into the download's local file at the task's position. For a server that ignores
// ranges it can instead stream the whole file from byte 0 through every task.
#pragma once

#include "DownloadSettings.h"
#include "CThread.h"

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
  // the range once (or streams the file when asked to), counts the request, records how
  // it ended and marks the task Attempted whatever happened.
  int run() override;

  // The next wake-up streams the whole file from byte 0; task carries the request count.
  int assignStream(DownloadTask* task);

  const DownloadContext& context() const { return context_; }

 private:
  DownloadContext context_;
  DownloadSettings settings_;
  std::atomic<bool> stream_{false};
};

}  // namespace qm
