// Every wait, limit and interval of the download engine. The defaults are the product's
// values; the owner hands them in, and tests shrink them so nothing waits for real.
#pragma once

#include <cstdint>
#include <string>

#include "qm/settings.h"

namespace qm {

struct DownloadTimings {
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

  // The downloader's control thread: one poll per cycle while running or waiting, also
  // while it waits for busy workers during a stop (a few ms of stop latency are cheaper
  // than a spinning core), and the pause after it decides that the work is done.
  int64_t controlCycleMs = 1;
  int64_t stopWaitCycleMs = 1;
  int64_t stopSettleMs = 100;

  // The front end: no growth for this long posts "NoDownloadSpeed" once, and for this
  // long gives up with -3.
  int64_t noSpeedReportMs = 3000;
  int64_t stallLimitMs = 30000;

  // The front end's watch loop pause between passes, and the least interval between two
  // progress reports to the window (changes in between are folded into the next one).
  int64_t watchPaceMs = 5;
  int64_t progressIntervalMs = 50;

  // Not a duration, but it travels the same way from the owner to every request: the CA
  // bundle that TLS verification trusts (empty: the system's store). Handed in rather than
  // read from the setting at the request, so a local HTTPS server can be trusted without a
  // rebuild. Verification itself is always on.
  std::string caFile = settings::kCaFile;
};

}  // namespace qm
