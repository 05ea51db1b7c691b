// SIGINT and SIGTERM turned into a request to stop that a program's own loop notices, so
// a command-line tool can end its work cleanly instead of dying in the middle of it.
#pragma once

namespace qm::platform {

// From now on SIGINT and SIGTERM only record themselves. Call once, early, before
// threads start (they inherit nothing, but the handler is process-wide anyway).
void catchStopSignals();

// The first stop signal received since catchStopSignals (SIGINT or SIGTERM), 0 if none.
int stopSignal();

}  // namespace qm::platform
