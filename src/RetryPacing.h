// When a range whose request failed may be asked again. A failed task waits before its
// next request, longer after each failure in a row; when requests fail one after another
// across the download (the server went away, or answers 503 to everyone), the whole
// download slows to one request at a time, spaced the same way, until one makes progress.
// Giving up stays the front end's decision.
#pragma once

#include <cstdint>

#include "DownloadTask.h"

namespace qm {

struct RetryTimings {
  int64_t firstDelayMs = 100;
  int64_t maxDelayMs = 3200;
  // Failed requests in a row, over all tasks, after which the download probes the server
  // with one request at a time.
  int failuresBeforeProbing = 3;
};

class RetryPacing {
 public:
  explicit RetryPacing(const RetryTimings& timings) : timings_(timings) {}

  // Records how task's request ended (its LastOutcome) at tick now.
  void requestEnded(DownloadTask& task, uint32_t now);
  // Whether any task may be handed to a worker at tick now, with busy requests in flight:
  // always, unless requests fail in a row and the next probe is not due.
  bool mayDispatchAny(uint32_t now, size_t busy) const;
  // Whether task's own pause after its last failure is over (not asked while probing:
  // then any task may carry the probe).
  bool taskReady(const DownloadTask& task, uint32_t now) const;
  // Whether requests fail one after another.
  bool probing() const { return failuresInARow_ >= timings_.failuresBeforeProbing; }

 private:
  static bool isFailure(RequestOutcome outcome);
  int64_t nextDelay(int64_t previous) const;
  static bool reached(uint32_t now, uint32_t at) { return static_cast<int32_t>(now - at) >= 0; }

  RetryTimings timings_;
  int failuresInARow_ = 0;
  int64_t probeDelayMs_ = 0;
  uint32_t probeAt_ = 0;
};

}  // namespace qm
