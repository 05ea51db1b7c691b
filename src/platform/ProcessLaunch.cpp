/*
 * Starts programs through posix_spawn or posix_spawnp and tracks each one as a PosixProcess, which
 * reaps the child with waitpid and sleeps on a pidfd when the kernel offers one.
 * PosixProcessLauncher::start and runCommand share spawn, which sets the working folder, builds
 * argv and resets the signal mask and dispositions. runCommand adds file actions that point stdin
 * and stderr at /dev/null and stdout at a pipe. It reads the pipe until end of output or the
 * deadline, then waits out the remaining time and kills the child if it is still running.
 */
#include "ProcessLaunch.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace qm::platform {

namespace {

using Clock = std::chrono::steady_clock;

int openPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
  // pidfd_open gives a descriptor that polls readable when the process ends; -1, when the syscall
  // is absent, sends waitFor to its sleep loop instead.
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

int decodeStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A death by signal becomes 128 plus the signal number, as shells report it: SIGKILL (9) gives
  // 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

class PosixProcess final : public IRunningProcess {
 public:
  explicit PosixProcess(pid_t pid) : pid_(pid), pidFd_(openPidFd(pid)) {}

  ~PosixProcess() override {
    if (pidFd_ >= 0) ::close(pidFd_);
    // Without a recorded exit code the child has not been reaped, so a detached thread waits for
    // it and it never lingers as a zombie.
    if (!exitCode_) {
      // Left running on purpose; someone must still collect it when it ends.
      pid_t pid = pid_;
      std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    }
  }

  int pid() const override { return pid_; }

  WaitOutcome waitFor(std::chrono::milliseconds limit) override {
    const auto deadline = Clock::now() + limit;
    while (true) {
      // Once the child is reaped its pid may be reused, so waitpid is not called for it again.
      if (exitCode_) return WaitOutcome::Exited;
      int status = 0;
      pid_t done = ::waitpid(pid_, &status, WNOHANG);
      if (done == pid_) {
        exitCode_ = decodeStatus(status);
        return WaitOutcome::Exited;
      }
      // EINTR goes round the loop again; any other error, such as ECHILD when the child was reaped
      // elsewhere, gives Failed.
      if (done < 0 && errno != EINTR) return WaitOutcome::Failed;
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return WaitOutcome::StillRunning;
      // poll's result is ignored: the next round's waitpid decides whether the child has ended.
      if (pidFd_ >= 0) {
        pollfd entry{pidFd_, POLLIN, 0};
        ::poll(&entry, 1, static_cast<int>(left.count()));
      } else {
        // Without a pidfd, waitpid is polled at least every 10 ms until the deadline.
        std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(10)));
      }
    }
  }

  std::optional<int> exitCode() const override { return exitCode_; }

  bool kill() override {
    // A reaped child is not signalled, since its pid could now name an unrelated process.
    if (exitCode_) return true;
    ::kill(pid_, SIGKILL);
    // The wait reaps the killed child so its exit code is recorded; the result is false if it has
    // not gone within five seconds.
    return waitFor(std::chrono::seconds(5)) == WaitOutcome::Exited;
  }

 private:
  pid_t pid_;
  int pidFd_;
  std::optional<int> exitCode_;
};

// Owns the file actions of one spawn.
class FileActions {
 public:
  FileActions() { ::posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { ::posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

pid_t spawn(const LaunchRequest& request, FileActions& actions, int* error) {
  *error = 0;
  // An empty program is refused with ENOENT, the same code a missing program file gives.
  if (request.program.empty()) {
    *error = ENOENT;
    return -1;
  }
  if (!request.workingFolder.empty()) {
    *error = ::posix_spawn_file_actions_addchdir_np(actions.get(), request.workingFolder.c_str());
    if (*error) return -1;
  }
  std::vector<char*> argv;
  // argv[0] is the program as given, and the pointers borrow from request, which outlives the
  // spawn call.
  argv.push_back(const_cast<char*>(request.program.c_str()));
  for (const auto& argument : request.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  // A program starts as from a fresh login: no signal blocked, none ignored, whatever this
  // process's threads (or a library such as libcurl) did with theirs.
  posix_spawnattr_t attributes;
  ::posix_spawnattr_init(&attributes);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  ::posix_spawnattr_setsigmask(&attributes, &none);
  ::posix_spawnattr_setsigdefault(&attributes, &all);
  ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = -1;
  // posix_spawnp searches $PATH only when the program name contains no '/'.
  auto spawnFunction = request.searchPath ? ::posix_spawnp : ::posix_spawn;
  *error = spawnFunction(&pid, request.program.c_str(), actions.get(), &attributes, argv.data(),
                         environ);
  ::posix_spawnattr_destroy(&attributes);
  // The posix_spawn functions return the error number instead of setting errno.
  return *error ? -1 : pid;
}

}  // namespace

std::unique_ptr<IRunningProcess> PosixProcessLauncher::start(const LaunchRequest& request,
                                                             int* error) {
  int ignored = 0;
  // A null error pointer is swapped for a local one so that spawn can always write through it.
  if (!error) error = &ignored;
  FileActions actions;
  pid_t pid = spawn(request, actions, error);
  if (pid < 0) return nullptr;
  return std::make_unique<PosixProcess>(pid);
}

PosixProcessLauncher& PosixProcessLauncher::instance() {
  static PosixProcessLauncher launcher;
  return launcher;
}

CommandResult runCommand(const LaunchRequest& request, std::chrono::milliseconds limit) {
  CommandResult result;
  int pipeFds[2];
  // Both pipe ends are close-on-exec; the dup2 file action gives the child a stdout without the
  // flag, so the child keeps neither original end.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    result.startError = errno;
    return result;
  }
  pid_t pid;
  {
    FileActions actions;
    ::posix_spawn_file_actions_addopen(actions.get(), 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(actions.get(), pipeFds[1], 1);
    ::posix_spawn_file_actions_addopen(actions.get(), 2, "/dev/null", O_WRONLY, 0);
    pid = spawn(request, actions, &result.startError);
  }
  ::close(pipeFds[1]);
  if (pid < 0) {
    ::close(pipeFds[0]);
    return result;
  }
  result.started = true;
  // If the child is still unreaped when this object goes out of scope, its destructor hands the
  // child to a background waiter.
  PosixProcess process(pid);

  const auto deadline = Clock::now() + limit;
  char buffer[4096];
  while (true) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd entry{pipeFds[0], POLLIN, 0};
    int ready = ::poll(&entry, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    // A poll timeout (0) or a poll error ends the reading, and whatever time is left goes to
    // waitFor.
    if (ready <= 0) break;
    ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // end of output
    result.output.append(buffer, static_cast<size_t>(n));
  }
  ::close(pipeFds[0]);

  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  // When reading used up the whole limit, waitFor receives zero and checks only once whether the
  // child has already exited.
  if (process.waitFor(std::max(left, std::chrono::milliseconds(0))) == WaitOutcome::Exited) {
    result.finished = true;
    result.exitCode = *process.exitCode();
  } else {
    // A child still running at the deadline is killed, leaving finished false and exitCode -1.
    process.kill();
  }
  return result;
}

}  // namespace qm::platform
