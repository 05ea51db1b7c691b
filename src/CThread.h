// A worker of a download: it sleeps until it is given a task, does one wake-up's work,
// and goes back to sleep. Which task it serves is decided by its manager alone.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace qm {

struct DownloadTask;

// Wakes the control thread of a download when a worker has finished a wake-up or the
// state changed, so it waits for events instead of polling every task.
class Doorbell {
 public:
  void ring();
  // Waits until the bell rang since the last wait, or for at most limit.
  void waitFor(std::chrono::milliseconds limit);

 private:
  std::mutex lock_;
  std::condition_variable rung_;
  bool pending_ = false;
};

class CThread {
 public:
  enum State : int32_t { ThreadExit = 0, ThreadRun = 1, ThreadIdle = 2 };

  explicit CThread(Doorbell& finished);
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

 private:
  void threadProc();
  void signal();
  void waitForSignal();

  std::thread thread_;
  std::atomic<int32_t> state_{ThreadIdle};
  // Written by the manager before the wake-up, read by the worker after it; the state's
  // atomic store orders the two.
  DownloadTask* task_ = nullptr;
  // Rung after every wake-up's work, once the worker is idle again.
  Doorbell& finished_;

  // The worker's own auto-reset wake-up event.
  std::mutex eventLock_;
  std::condition_variable event_;
  bool signalled_ = false;
};

}  // namespace qm
