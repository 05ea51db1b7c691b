#include "Console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace qm::platform {

void discardStandardOutput() {
  std::fflush(stdout);
  // Descriptor 1 is replaced in one step and never closed: a closed descriptor 1 would
  // be handed to the next file the process opens, and stdout's writes would land there.
  int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return;  // the output stays where it was rather than go astray
  if (null != STDOUT_FILENO) {
    dup2(null, STDOUT_FILENO);
    close(null);
  }
}

}  // namespace qm::platform
