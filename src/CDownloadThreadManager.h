// The worker pool of one download: opens the local file once and shares its handle and
// the process-wide write lock with every worker.
#pragma once

#include <cstdio>
#include <string>

#include "CDownloaderTimings.h"
#include "CThreadManager.h"

namespace qm {

class CDownloadThreadManager : public CThreadManager {
 public:
  CDownloadThreadManager(std::string localPath, const DownloadTimings& timings = {});
  // Joins the workers, then closes the shared file.
  ~CDownloadThreadManager() override;

  // Opens the local file (keeping what it holds) and creates n download workers;
  // 0 when the file cannot be opened.
  int createThreads(int n) override;

  const std::string& localPath() const { return localPath_; }

 private:
  std::string localPath_;
  DownloadTimings timings_;
  std::FILE* file_ = nullptr;
};

}  // namespace qm
