// A program for the process-end tests: a thread keeps using a static object while the
// main thread ends the process. Arguments: <diagnostic log path> <exit code>.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "logging/DiagnosticLog.h"
#include "app/ProcessEnd.h"

namespace {

// Stands for the registry store or the machine identity: destroying it while a thread
// uses it is the fault, so its destructor says so loudly.
struct SharedState {
  std::atomic<bool> inUse{false};
  ~SharedState() {
    if (inUse) {
      std::fputs("destroyed while in use\n", stderr);
      std::abort();
    }
  }
};
SharedState shared;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  qm::logging::configureDiagnosticLogFile(argv[1]);
  std::atomic<bool> started{false};
  std::thread([&] {
    shared.inUse = true;
    started = true;
    for (;;) std::this_thread::yield();
  }).detach();
  while (!started) std::this_thread::yield();
  QLOG << " last line before the end";
  std::fputs("buffered output without a line break", stdout);
  qm::endProcessAtOnce(std::atoi(argv[2]));
}
