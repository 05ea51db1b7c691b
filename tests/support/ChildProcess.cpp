/*
 * Spawns a program through posix_spawn with its standard output, and optionally standard error,
 * sent into a pipe whose read end the object keeps. fill polls that end and appends chunks to
 * pending_; readLine cuts whole lines from pending_, and readAll drains to end of file. wait reaps
 * the child once and caches the status that sendSignal, terminate and the destructor check. run
 * reads all output before waiting, since a child writing more than the pipe holds would block and
 * never end.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace qm::testing {

std::unique_ptr<ChildProcess> ChildProcess::start(const std::string& program,
                                                  const std::vector<std::string>& args,
                                                  const std::string& workingDir,
                                                  bool mergeStderr) {
  int fds[2];
  // Both ends are close-on-exec, so the child keeps only the descriptors dup2 installs, and
  // closing the parent's write end later yields end of file.
  if (pipe2(fds, O_CLOEXEC) != 0) return nullptr;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  if (mergeStderr) posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  if (!workingDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // The program is taken as a path with no PATH search, and the child inherits this process's
  // environment.
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops its write end in every case; otherwise the read end would never see end of
  // file.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return nullptr;
  }
  return std::unique_ptr<ChildProcess>(new ChildProcess(pid, fds[0]));
}

ChildProcess::~ChildProcess() {
  terminate();
  if (outFd_ >= 0) close(outFd_);
}

bool ChildProcess::fill(std::chrono::milliseconds timeout) {
  if (outFd_ < 0) return false;
  pollfd pfd{outFd_, POLLIN, 0};
  const int ready = poll(&pfd, 1, static_cast<int>(timeout.count()));
  if (ready <= 0) return false;
  char buffer[4096];
  const ssize_t got = read(outFd_, buffer, sizeof buffer);
  // Zero means end of file and a negative value is an error; either way the descriptor is closed
  // and later fills return false at once.
  if (got <= 0) {
    close(outFd_);
    outFd_ = -1;
    return false;
  }
  pending_.append(buffer, static_cast<std::size_t>(got));
  return true;
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout) {
  // The deadline is fixed once, so partial chunks do not extend the wait. For example, with 500
  // ms, a chunk without a newline at 300 ms leaves about 200 ms for the next fill. Text left
  // without a newline at end of file gives nullopt and stays in pending_.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    const std::size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !fill(left)) return std::nullopt;
  }
}

std::string ChildProcess::readAll() {
  // A quiet spell is not the end: only the program closing its output is (ctest's
  // time-out bounds a program that never ends).
  while (outFd_ >= 0) fill(std::chrono::milliseconds(10000));
  std::string all;
  all.swap(pending_);
  return all;
}

int ChildProcess::wait() {
  if (!exited_) {
    while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    exited_ = true;
  }
  if (WIFEXITED(status_)) return WEXITSTATUS(status_);
  // A child ended by SIGTERM (15) gives 143.
  return WIFSIGNALED(status_) ? 128 + WTERMSIG(status_) : -1;
}

void ChildProcess::sendSignal(int signalNumber) {
  // No signal is sent once the child is reaped, since its pid may then belong to another process.
  if (!exited_) kill(pid_, signalNumber);
}

void ChildProcess::terminate() {
  if (exited_) return;
  kill(pid_, SIGTERM);
  wait();
}

RunResult run(const std::string& program, const std::vector<std::string>& args,
              const std::string& workingDir) {
  RunResult result;
  auto child = ChildProcess::start(program, args, workingDir, true);
  // A program that cannot start gives exit code -1 and empty output.
  if (!child) return result;
  result.output = child->readAll();
  result.exitCode = child->wait();
  return result;
}

}  // namespace qm::testing
