#include "CDownloadThreadManager.h"

#include "CDownloadThread.h"

namespace qm {

CDownloadThreadManager::CDownloadThreadManager(std::string localPath,
                                               const DownloadTimings& timings)
    : localPath_(std::move(localPath)), timings_(timings) {}

CDownloadThreadManager::~CDownloadThreadManager() {
  joinThreads();
  if (file_) std::fclose(file_);
}

int CDownloadThreadManager::createThreads(int n) {
  if (!file_) {
    std::FILE* probe = std::fopen(localPath_.c_str(), "rb");
    bool exists = probe != nullptr;
    if (probe) std::fclose(probe);
    file_ = std::fopen(localPath_.c_str(), exists ? "rb+" : "wb+");
    if (!file_) return 0;
    // Unbuffered: every piece reaches the system before its task counts it, so a task-info
    // file saved afterwards never claims bytes that a killed process still held.
    std::setvbuf(file_, nullptr, _IONBF, 0);
  }
  for (int i = 0; i < n; ++i) {
    adoptThread(std::make_unique<CDownloadThread>(sharedLock(), file_, timings_));
  }
  return n;
}

}  // namespace qm
