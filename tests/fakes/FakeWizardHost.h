// A host for the main window with no display: the UI thread is the thread that made it,
// posted work waits in a queue the test drains, and every native request is recorded.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Common/WizardHost.h"

namespace qm::test {

class FakeWizardHost : public IWizardHost {
 public:
  // What the folder dialog answers; empty: the user cancels.
  std::optional<std::string> folderAnswer;
  // What a box does while it runs (on the UI thread).
  std::function<void(MessageBoxKind)> onMessageBox;
  std::function<void(int id, unsigned ms)> onSetTimer;

  bool isUIThread() const override { return std::this_thread::get_id() == uiThread_; }
  void post(std::function<void()> task) override {
    {
      std::lock_guard<std::mutex> guard(mutex_);
      queue_.push_back(std::move(task));
    }
    posted_.notify_all();
  }
  void send(std::function<void()> task) override {
    if (isUIThread()) {
      task();
      return;
    }
    std::mutex doneLock;
    std::condition_variable doneSignal;
    bool done = false;
    post([&] {
      task();
      std::lock_guard<std::mutex> guard(doneLock);
      done = true;
      doneSignal.notify_all();
    });
    std::unique_lock<std::mutex> wait(doneLock);
    doneSignal.wait(wait, [&] { return done; });
  }

  void setWindowHeight(int height) override {
    heights.push_back(height);
    record("height " + std::to_string(height));
  }
  void centre() override { record("centre"); }
  void minimise() override { record("minimise"); }
  void showRestored() override { record("restore"); }
  void hide() override { record("hide"); }
  void setTimer(int id, unsigned elapseMs) override {
    record("set timer " + std::to_string(id));
    if (onSetTimer) onSetTimer(id, elapseMs);
  }
  void killTimer(int id) override { record("kill timer " + std::to_string(id)); }
  void quitMessageLoop() override { record("quit"); }
  std::optional<std::string> chooseFolder() override {
    record("folder dialog");
    return folderAnswer;
  }
  void runMessageBox(MessageBoxKind kind, int languageIndex) override {
    record("box " + std::to_string(static_cast<int>(kind)) + " lang " + std::to_string(languageIndex));
    if (onMessageBox) onMessageBox(kind);
  }
  void runSplash(const std::string& commandLine, const std::string& version) override {
    record("splash " + commandLine + " " + version);
  }

  // Runs what is queued, including what the tasks queue; answers how many ran.
  int drain() {
    int ran = 0;
    for (;;) {
      std::function<void()> task;
      {
        std::lock_guard<std::mutex> guard(mutex_);
        if (queue_.empty()) return ran;
        task = std::move(queue_.front());
        queue_.pop_front();
      }
      task();
      ++ran;
    }
  }
  // Drains until `done` holds or the time is up (the worker runs meanwhile).
  bool drainUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      if (drain() == 0) {
        std::unique_lock<std::mutex> wait(mutex_);
        posted_.wait_for(wait, std::chrono::milliseconds(20), [&] { return !queue_.empty(); });
      }
    }
    return true;
  }

  std::vector<std::string> calls() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return calls_;
  }
  bool called(const std::string& call) const {
    for (const auto& c : calls())
      if (c == call) return true;
    return false;
  }
  void clearCalls() {
    std::lock_guard<std::mutex> guard(mutex_);
    calls_.clear();
    heights.clear();
  }
  std::vector<int> heights;

 private:
  void record(const std::string& call) {
    std::lock_guard<std::mutex> guard(mutex_);
    calls_.push_back(call);
  }

  std::thread::id uiThread_ = std::this_thread::get_id();
  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> queue_;
  std::vector<std::string> calls_;
};

}  // namespace qm::test
