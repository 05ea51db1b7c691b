/*
 * Builds and feeds the download worker pool: createThreads opens the local file on its first call
 * and points the shared context at it, so each worker copies a context that writes through that
 * one file; dispatchRun and dispatchStream take an idle worker from the base pool and give it the
 * work.
 */
#include "CDownloadThreadManager.h"

namespace qm {

CDownloadThreadManager::CDownloadThreadManager(std::string localPath,
                                               const DownloadSettings& settings)
    : localPath_(std::move(localPath)), settings_(settings) {}

CDownloadThreadManager::~CDownloadThreadManager() { joinThreads(); }

void CDownloadThreadManager::shareWithWorkers(const RemoteFile* remote, ConnectionShare* connections,
                                              const CDownloadTaskManager* tasks) {
  context_.remote = remote;
  context_.connections = connections;
  context_.tasks = tasks;
}

int CDownloadThreadManager::createThreads(int n) {
  if (!file_) {
    file_ = platform::PositionedFile::open(localPath_);
    // No worker is created and file_ stays null, so a later call tries the open again.
    if (!file_) return 0;
    context_.file = file_.get();
  }
  for (int i = 0; i < n; ++i) {
    adoptThread(std::make_unique<CDownloadThread>(doorbell(), context_, settings_));
  }
  return n;
}

int CDownloadThreadManager::dispatchRun(std::vector<DownloadTask*> run) {
  CThread* worker = takeIdleThread();
  if (!worker) return 0;
  static_cast<CDownloadThread*>(worker)->assignRun(std::move(run));
  return 1;
}

int CDownloadThreadManager::dispatchStream(DownloadTask* carrier) {
  CThread* worker = takeIdleThread();
  if (!worker) return 0;
  static_cast<CDownloadThread*>(worker)->assignStream(carrier);
  return 1;
}

}  // namespace qm
