#include "ProcessEnd.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "logging/DiagnosticLog.h"

namespace qm {

void endProcessAtOnce(int exitCode) {
  // The logger "default" writes its lines through its own file streams and std::cout;
  // both hold buffered text that _Exit would drop.
  el::Loggers::flushAll();
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(exitCode);
}

}  // namespace qm
