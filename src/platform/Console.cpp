#include "Console.h"

#include <cstdio>

namespace qm::platform {

void discardStandardOutput() {
  std::fflush(stdout);
  if (!std::freopen("/dev/null", "w", stdout)) std::fclose(stdout);
}

}  // namespace qm::platform
