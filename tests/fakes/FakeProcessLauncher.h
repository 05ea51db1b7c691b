// A launcher for tests of code that starts programs: it records each request and plays a
// program that ends after a given number of waits, or never, or cannot be started.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ProcessLaunch.h"

namespace qm::platform {

class FakeProcessLauncher final : public IProcessLauncher {
 public:
  int startError = 0;      // non-zero: start fails with this code
  int waitsBeforeExit = 0;  // waits that answer StillRunning first; negative: never ends
  int exitCode = 0;
  std::vector<LaunchRequest> requests;
  int waits = 0;            // waitFor calls over all started processes
  int kills = 0;

  std::unique_ptr<IRunningProcess> start(const LaunchRequest& request, int* error) override {
    requests.push_back(request);
    if (error) *error = startError;
    if (startError) return nullptr;
    return std::make_unique<Process>(*this, static_cast<int>(requests.size()));
  }

 private:
  class Process final : public IRunningProcess {
   public:
    Process(FakeProcessLauncher& owner, int pid) : owner_(owner), pid_(pid) {}
    int pid() const override { return pid_; }
    WaitOutcome waitFor(std::chrono::milliseconds) override {
      ++owner_.waits;
      if (!ended_ && owner_.waitsBeforeExit >= 0 && waited_++ >= owner_.waitsBeforeExit) {
        ended_ = owner_.exitCode;
      }
      return ended_ ? WaitOutcome::Exited : WaitOutcome::StillRunning;
    }
    std::optional<int> exitCode() const override { return ended_; }
    bool kill() override {
      ++owner_.kills;
      if (!ended_) ended_ = 128 + 9;
      return true;
    }

   private:
    FakeProcessLauncher& owner_;
    int pid_;
    int waited_ = 0;
    std::optional<int> ended_;
  };
};

}  // namespace qm::platform
