// Starting the built programs from tests: argument vectors, no shell, standard output
// read through a pipe.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vendortest {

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
  // Waits for the end; the exit code, or -1 when it was ended by a signal.
  int wait();
  // Asks it to end (SIGTERM) and waits.
  void terminate();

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

}  // namespace vendortest
