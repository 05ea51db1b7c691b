#include "CThreadManager.h"

#include "platform/NamedLock.h"

namespace qm {

CThreadManager::CThreadManager()
    : sharedLock_(platform::namedLock(kDownloadThreadLockName)) {}

CThreadManager::~CThreadManager() { joinThreads(); }

int CThreadManager::createThreads(int n) {
  for (int i = 0; i < n; ++i) adoptThread(std::make_unique<CThread>(sharedLock_));
  return n;
}

void CThreadManager::adoptThread(std::unique_ptr<CThread> worker) {
  worker->startThread();
  idleThreads.push_back(worker.get());
  workers_.push_back(std::move(worker));
}

int CThreadManager::dispatchTask(DownloadTask* task) {
  if (idleThreads.empty()) return 0;
  CThread* worker = idleThreads.back();
  idleThreads.pop_back();
  worker->assignTask(task);
  busyThreads.push_back(worker);
  return 1;
}

int CThreadManager::collectIdleThreads() {
  size_t kept = 0;
  for (CThread* worker : busyThreads) {
    if (worker->state() == CThread::ThreadIdle) {
      idleThreads.push_back(worker);
    } else {
      busyThreads[kept++] = worker;
    }
  }
  busyThreads.resize(kept);
  return 1;
}

int CThreadManager::stopIdleThreads() {
  for (CThread* worker : idleThreads) worker->requestExit();
  return 1;
}

void CThreadManager::joinThreads() {
  for (auto& worker : workers_) worker->requestExit();
  for (auto& worker : workers_) worker->join();
}

}  // namespace qm
