/*
 * Installs one handler for SIGINT and SIGTERM that stores the signal number in a lock-free atomic,
 * which stopSignal reads.
 */
#include "StopSignals.h"

#include <signal.h>

#include <atomic>

namespace qm::platform {

namespace {

std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch lock-free atomics");

void recordStopSignal(int number) {
  int none = 0;
  // The exchange succeeds only while the value is 0, so later signals never replace the first one.
  received.compare_exchange_strong(none, number);
}

}  // namespace

void catchStopSignals() {
  struct sigaction action {};
  action.sa_handler = &recordStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int stopSignal() { return received.load(); }

std::vector<int> sessionEndSignals() { return {SIGTERM, SIGINT, SIGHUP}; }

}  // namespace qm::platform
