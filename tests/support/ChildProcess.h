// Starting the built programs from tests: argument vectors, no shell, standard output
// read through a pipe.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qm::testing {

class ChildProcess {
 public:
  // Starts `program` with `args`; standard output (and standard error when mergeStderr)
  // comes back through readLine/readAll. Null when the program cannot be started.
  static std::unique_ptr<ChildProcess> start(const std::string& program,
                                             const std::vector<std::string>& args,
                                             const std::string& workingDir = {},
                                             bool mergeStderr = false);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The next line of output without its line break; empty when none came in time.
  std::optional<std::string> readLine(std::chrono::milliseconds timeout);
  // Everything until the program closes its output.
  std::string readAll();
  // Waits for the end; the exit code, or 128 plus the signal's number when a signal
  // ended it, as a shell reports it.
  int wait();
  // Asks it to end (SIGTERM) and waits.
  void terminate();
  // Sends the signal and returns at once; wait() collects the end.
  void sendSignal(int signalNumber);

 private:
  ChildProcess(int pid, int outFd) : pid_(pid), outFd_(outFd) {}
  bool fill(std::chrono::milliseconds timeout);

  int pid_;
  int outFd_;
  std::string pending_;
  bool exited_ = false;
  int status_ = 0;
};

struct RunResult {
  int exitCode = -1;
  std::string output;  // standard output and standard error
};

// Runs a program to its end.
RunResult run(const std::string& program, const std::vector<std::string>& args,
              const std::string& workingDir = {});

}  // namespace qm::testing
