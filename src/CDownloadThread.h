// A worker that serves one download task per wake-up with one ranged request, writing
// into the download's shared file.
#pragma once

#include <cstdio>

#include "CDownloaderTimings.h"
#include "CThread.h"

namespace qm {

class CDownloadThread : public CThread {
 public:
  CDownloadThread(std::timed_mutex& sharedLock, std::FILE* sharedFile,
                  const DownloadTimings& timings);
  ~CDownloadThread() override;

  // Marks a finished range Completed without a request; otherwise requests the rest of
  // the range once, counts the request and marks the task Attempted whatever happened.
  int run() override;

  std::FILE* sharedFile() const { return sharedFile_; }

 private:
  std::FILE* sharedFile_;  // not owned
  DownloadTimings timings_;
};

}  // namespace qm
