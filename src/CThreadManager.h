// The fixed pool of workers of one download. One control thread calls every operation;
// workers only flip their own state and ring the pool's doorbell when they are done.
#pragma once

#include <memory>
#include <vector>

#include "CThread.h"

namespace qm {

class CThreadManager {
 public:
  CThreadManager() = default;
  CThreadManager(const CThreadManager&) = delete;
  CThreadManager& operator=(const CThreadManager&) = delete;
  // Ends and joins every worker, busy ones after their current wake-up.
  virtual ~CThreadManager();

  // Creates and starts n workers; returns how many were created.
  virtual int createThreads(int n);

  // Gives the task to the last idle worker; 0 when none is idle.
  int dispatchTask(DownloadTask* task);
  // Moves every busy worker that has gone idle back to the idle list. Returns 1.
  int collectIdleThreads();
  // Ends every idle worker. Returns 1.
  int stopIdleThreads();
  bool hasBusyThreads() const { return !busyThreads_.empty(); }
  bool hasIdleThreads() const { return !idleThreads_.empty(); }
  size_t idleCount() const { return idleThreads_.size(); }
  size_t busyCount() const { return busyThreads_.size(); }

  // Rung by every worker that finished a wake-up; the control thread waits on it.
  Doorbell& doorbell() { return doorbell_; }

 protected:
  // Starts the worker and files it as idle; the manager owns it from then on.
  void adoptThread(std::unique_ptr<CThread> worker);
  void joinThreads();
  // Moves the last idle worker to the busy list and returns it; null when none is idle.
  CThread* takeIdleThread();

 private:
  Doorbell doorbell_;
  std::vector<std::unique_ptr<CThread>> workers_;
  std::vector<CThread*> idleThreads_;
  std::vector<CThread*> busyThreads_;
};

}  // namespace qm
