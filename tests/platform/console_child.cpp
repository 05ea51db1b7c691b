// A program for the console tests: drops its standard output, then writes a line to it
// and says on standard error where descriptor 1 points. With the argument "few-files" it
// may hold no descriptor above 0 while it does so.
#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/Console.h"

int main(int argc, char** argv) {
  rlimit usual{};
  if (getrlimit(RLIMIT_NOFILE, &usual) != 0) return 3;
  if (argc == 2 && std::strcmp(argv[1], "few-files") == 0) {
    rlimit limit{1, usual.rlim_max};
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return 3;
  }
  qm::platform::discardStandardOutput();
  std::fputs("written after\n", stdout);
  std::fflush(stdout);
  char target[PATH_MAX] = {};
  ssize_t length = readlink("/proc/self/fd/1", target, sizeof target - 1);
  std::fprintf(stderr, "fd1=%s\n", length > 0 ? target : "closed");
  // The leak check of a sanitizer build reads /proc at exit and needs descriptors again.
  setrlimit(RLIMIT_NOFILE, &usual);
  return std::ferror(stdout) ? 4 : 0;
}
