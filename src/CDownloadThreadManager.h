// The worker pool of one download: opens the local file once and shares it, with what
// every request needs, with each worker.
#pragma once

#include <memory>
#include <string>

#include "CDownloadThread.h"
#include "CThreadManager.h"
#include "DownloadSettings.h"
#include "platform/PositionedFile.h"

namespace qm {

class CDownloadThreadManager : public CThreadManager {
 public:
  CDownloadThreadManager(std::string localPath, const DownloadSettings& settings = {});
  // Joins the workers, then closes the local file.
  ~CDownloadThreadManager() override;

  // Opens the local file (keeping what it holds) and creates n download workers;
  // 0 when the file cannot be opened.
  int createThreads(int n) override;

  // What the workers share besides the file; set before createThreads.
  void shareWithWorkers(const RemoteFile* remote, ConnectionShare* connections,
                        const CDownloadTaskManager* tasks);
  // Hands a run of adjacent tasks to an idle worker for one request; 0 when none is idle.
  int dispatchRun(std::vector<DownloadTask*> run);
  // Hands the stream through every task to an idle worker; 0 when none is idle.
  int dispatchStream(DownloadTask* carrier);

  const std::string& localPath() const { return localPath_; }

 private:
  std::string localPath_;
  DownloadSettings settings_;
  std::unique_ptr<platform::PositionedFile> file_;
  DownloadContext context_;
};

}  // namespace qm
