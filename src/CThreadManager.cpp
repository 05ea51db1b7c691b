/*
 * Owns a fixed pool of CThread workers and tracks them in two pointer lists. dispatchTask moves
 * the last idle worker to the busy list and wakes it. collectIdleThreads, called later by the
 * control thread, moves back those whose state has returned to Idle. Workers never touch the
 * lists.
 */
#include "CThreadManager.h"

namespace qm {

CThreadManager::~CThreadManager() { joinThreads(); }

int CThreadManager::createThreads(int n) {
  for (int i = 0; i < n; ++i) adoptThread(std::make_unique<CThread>(doorbell_));
  return n;
}

void CThreadManager::adoptThread(std::unique_ptr<CThread> worker) {
  worker->startThread();
  idleThreads_.push_back(worker.get());
  workers_.push_back(std::move(worker));
}

CThread* CThreadManager::takeIdleThread() {
  if (idleThreads_.empty()) return nullptr;
  CThread* worker = idleThreads_.back();
  idleThreads_.pop_back();
  busyThreads_.push_back(worker);
  return worker;
}

int CThreadManager::dispatchTask(DownloadTask* task) {
  CThread* worker = takeIdleThread();
  if (!worker) return 0;
  worker->assignTask(task);
  return 1;
}

int CThreadManager::collectIdleThreads() {
  size_t kept = 0;
  for (CThread* worker : busyThreads_) {
    if (worker->state() == CThread::ThreadIdle) {
      idleThreads_.push_back(worker);
    } else {
      busyThreads_[kept++] = worker;
    }
  }
  // Compacts in place: the workers still busy keep their order at the front, then the tail is cut
  // off.
  busyThreads_.resize(kept);
  return 1;
}

int CThreadManager::stopIdleThreads() {
  for (CThread* worker : idleThreads_) worker->requestExit();
  return 1;
}

void CThreadManager::joinThreads() {
  for (auto& worker : workers_) worker->requestExit();
  for (auto& worker : workers_) worker->join();
}

}  // namespace qm
