// A UI thread for the flow's tests: one thread runs the posted tasks first in, first out.
// A modal run nests inside a task and keeps running the queue meanwhile, as the toolkit's
// modal loops do.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "Common/InstallWindow.h"

namespace qm::test {

class TestUiLoop final : public IUiThread {
 public:
  TestUiLoop() : thread_([this] { run(); }) {}
  ~TestUiLoop() override {
    post([this] { quit_ = true; });
    thread_.join();
  }

  void post(std::function<void()> task) override {
    std::lock_guard<std::mutex> guard(mutex_);
    tasks_.push_back(std::move(task));
    wake_.notify_one();
  }

  // On the UI thread: a modal run of this length, running whatever is posted meanwhile.
  void runNested(std::chrono::milliseconds length) {
    const auto end = std::chrono::steady_clock::now() + length;
    while (runOne(end)) {
    }
  }

  std::thread::id id() const { return thread_.get_id(); }

 private:
  void run() {
    while (!quit_) runOne(std::nullopt);
  }

  // Runs the next task once one is there (before the deadline, if any); false at the
  // deadline.
  bool runOne(std::optional<std::chrono::steady_clock::time_point> deadline) {
    std::function<void()> task;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      const auto ready = [this] { return !tasks_.empty(); };
      if (!deadline) {
        wake_.wait(lock, ready);
      } else if (!wake_.wait_until(lock, *deadline, ready)) {
        return false;
      }
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task();
    return true;
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool quit_ = false;  // only touched on the UI thread
  std::thread thread_;
};

}  // namespace qm::test
