// SIGINT and SIGTERM turned into a request to stop that a program's own loop notices, so
// a command-line tool can end its work cleanly instead of dying in the middle of it.
#pragma once

#include <vector>

namespace qm::platform {

// From now on SIGINT and SIGTERM only record themselves. Call once, early, before
// threads start (they inherit nothing, but the handler is process-wide anyway).
void catchStopSignals();

// The first stop signal received since catchStopSignals (SIGINT or SIGTERM), 0 if none.
int stopSignal();

// The signals that ask a program to end: SIGTERM (a logout, kill), SIGINT (Ctrl+C) and
// SIGHUP (its terminal closed). For loops that watch them on their own.
std::vector<int> sessionEndSignals();

}  // namespace qm::platform
