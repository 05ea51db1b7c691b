// A worker of a download: it sleeps until it is given a task, does one wake-up's work,
// and goes back to sleep. Which task it serves is decided by its manager alone.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace qm {

struct DownloadTask;

class CThread {
 public:
  enum State : int32_t { ThreadExit = 0, ThreadRun = 1, ThreadIdle = 2 };

  explicit CThread(std::timed_mutex& sharedLock);
  CThread(const CThread&) = delete;
  CThread& operator=(const CThread&) = delete;
  // Owners join the thread (requestExit, join) before a derived part goes away.
  virtual ~CThread();

  // The work of one wake-up; the base does nothing.
  virtual int run();

  void startThread();
  // Hands the task over and wakes the worker. Returns 1.
  int assignTask(DownloadTask* task);
  // Asks the worker to end after its current wake-up, and wakes it.
  void requestExit();
  void join();

  int32_t state() const { return state_.load(); }
  DownloadTask* currentTask() const { return task_; }
  std::timed_mutex& sharedLock() const { return sharedLock_; }

 private:
  void threadProc();
  void signal();
  void waitForSignal();

  std::thread thread_;
  std::atomic<int32_t> state_{ThreadIdle};
  // Written by the manager before the wake-up, read by the worker after it; the state's
  // atomic store orders the two.
  DownloadTask* task_ = nullptr;
  std::timed_mutex& sharedLock_;

  // The worker's own auto-reset wake-up event.
  std::mutex eventLock_;
  std::condition_variable event_;
  bool signalled_ = false;
};

}  // namespace qm
