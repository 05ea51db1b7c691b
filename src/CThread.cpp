/*
 * Runs one worker thread that sleeps on its own auto-reset event until assignTask or requestExit
 * changes its atomic state and signals it. Each Run wake-up calls the virtual run once, sets the
 * state back to Idle and rings the shared Doorbell. Doorbell keeps its ring in a flag, so a ring
 * that comes before waitFor is not lost.
 */
#include "CThread.h"

namespace qm {

void Doorbell::ring() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    pending_ = true;
  }
  rung_.notify_all();
}

void Doorbell::waitFor(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> guard(lock_);
  // The predicate lets only a set pending_ end the wait early; pending_ is reset whether the wait
  // ended by a ring or by the limit.
  rung_.wait_for(guard, limit, [this] { return pending_; });
  pending_ = false;
}

CThread::CThread(Doorbell& finished) : finished_(finished) {}

CThread::~CThread() {
  requestExit();
  join();
}

int CThread::run() { return 1; }

void CThread::startThread() { thread_ = std::thread([this] { threadProc(); }); }

int CThread::assignTask(DownloadTask* task) {
  task_ = task;
  state_ = ThreadRun;
  signal();
  return 1;
}

void CThread::requestExit() {
  state_ = ThreadExit;
  signal();
}

void CThread::join() {
  if (thread_.joinable()) thread_.join();
}

void CThread::threadProc() {
  for (;;) {
    int32_t state = state_.load();
    if (state == ThreadIdle) {
      waitForSignal();
    } else if (state == ThreadExit) {
      return;
    } else {
      run();
      // An exit requested during the run must survive it, so only Run turns into Idle.
      int32_t running = ThreadRun;
      state_.compare_exchange_strong(running, ThreadIdle);
      finished_.ring();
    }
  }
}

void CThread::signal() {
  {
    std::lock_guard<std::mutex> guard(eventLock_);
    signalled_ = true;
  }
  event_.notify_one();
}

void CThread::waitForSignal() {
  std::unique_lock<std::mutex> guard(eventLock_);
  event_.wait(guard, [this] { return signalled_; });
  signalled_ = false;
}

}  // namespace qm
