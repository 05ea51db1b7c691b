// What the owner of a download hands to the engine: every wait, limit and interval (the
// defaults are the product's values; tests shrink them so nothing waits for real), the
// CA file TLS verification trusts, and whether requests share connections.
#pragma once

#include <cstdint>
#include <string>

#include "RetryPacing.h"
#include "qm/settings.h"

namespace qm {

struct DownloadSettings {
  // One ranged request: its whole transfer, and its connection set-up. The transfer
  // limit is what slices a slow range into several requests.
  int64_t transferTimeoutMs = 10000;
  int64_t connectTimeoutMs = 3000;

  // Buffered requests (header probe, page fetch). Without a limit a server that accepts
  // and never answers would hold the installer forever before the watch loop even runs.
  int64_t requestTimeoutMs = 60000;
  int64_t requestConnectTimeoutMs = 10000;

  // Redirects the size probe follows before it gives up on the address.
  int maxRedirects = 20;

  // The most adjacent tasks one ranged request covers. Each worker takes its share of
  // the tasks still waiting, so runs shrink towards single tasks as the download nears
  // its end and the workers finish together; 1 asks for every task on its own.
  int maxRunTasks = 16;

  // The pause before a failed range is asked again.
  RetryTimings retry;

  // The downloader's control thread wakes when a worker finishes or the state changes,
  // and at the latest after a cycle (to publish progress). It pauses after it decides
  // that the work is done.
  int64_t controlCycleMs = 20;
  int64_t stopWaitCycleMs = 1;
  int64_t stopSettleMs = 100;

  // Times the download starts over because the file changed on the server, before it
  // gives up.
  int maxRestarts = 3;

  // The front end: no growth for this long posts "NoDownloadSpeed" once, and for this
  // long gives up with -3.
  int64_t noSpeedReportMs = 3000;
  int64_t stallLimitMs = 30000;

  // The front end's watch loop pause between passes, the least interval between two
  // progress reports to the window (changes in between are folded into the next one),
  // and between two questions to the system whether the machine is online.
  int64_t watchPaceMs = 5;
  int64_t progressIntervalMs = 50;
  int64_t networkCheckIntervalMs = 1000;

  // The CA bundle that TLS verification trusts (empty: the system's store). Handed in
  // rather than read from the setting at the request, so a local HTTPS server can be
  // trusted without a rebuild. Verification itself is always on.
  std::string caFile = settings::kCaFile;

  // The requests of a download share one connection cache, DNS cache and TLS session
  // cache. Off only to measure what the sharing gives.
  bool shareConnections = true;
};

}  // namespace qm
