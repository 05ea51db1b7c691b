// Starting other programs: the product's installer, the product itself, helpers such as
// systemctl and xdg-open. Always an argument vector handed to posix_spawn, never a shell,
// so no text of ours or of a download can turn into a second command.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qm::platform {

struct LaunchRequest {
  std::string program;              // a path, or a bare name when searchPath is set
  std::vector<std::string> arguments;  // after argv[0], one entry per argument
  std::string workingFolder;        // empty: this process's current folder
  bool searchPath = false;          // look the program up in $PATH
};

enum class WaitOutcome { Exited, StillRunning, Failed };

// A started program. Dropping the object neither waits for nor stops the program: it keeps
// running on its own and is reaped in the background when it ends.
class IRunningProcess {
 public:
  virtual ~IRunningProcess() = default;
  virtual int pid() const = 0;
  // Waits up to limit for the program to end.
  virtual WaitOutcome waitFor(std::chrono::milliseconds limit) = 0;
  // Once it has ended: its exit code, or 128 + the signal that ended it.
  virtual std::optional<int> exitCode() const = 0;
  // Ends the program at once (SIGKILL); true when it has ended afterwards.
  virtual bool kill() = 0;
};

class IProcessLauncher {
 public:
  virtual ~IProcessLauncher() = default;
  // Null when the program cannot be started; *error then holds the system's error code
  // (2 when the program file does not exist).
  virtual std::unique_ptr<IRunningProcess> start(const LaunchRequest& request, int* error) = 0;
};

class PosixProcessLauncher final : public IProcessLauncher {
 public:
  std::unique_ptr<IRunningProcess> start(const LaunchRequest& request, int* error) override;
  static PosixProcessLauncher& instance();
};

// What a helper program printed and how it ended.
struct CommandResult {
  bool started = false;
  int startError = 0;
  bool finished = false;         // false: killed at the time limit
  int exitCode = -1;
  std::string output;            // standard output (standard error is dropped)
};

// Runs a helper to its end, collecting its standard output, and kills it at the limit.
// Meant for helpers that do not leave children behind holding their output open (those
// would keep the call waiting until the limit).
CommandResult runCommand(const LaunchRequest& request, std::chrono::milliseconds limit);

}  // namespace qm::platform
