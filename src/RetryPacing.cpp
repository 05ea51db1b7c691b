/*
 * Tracks per-task retry delays and a download-wide streak of failures that switches dispatch to
 * one probe request at a time.
 */
#include "RetryPacing.h"

#include <algorithm>

namespace qm {

bool RetryPacing::isFailure(RequestOutcome outcome) {
  switch (outcome) {
    case RequestOutcome::Answered:
    case RequestOutcome::Unanswered:
    case RequestOutcome::WriteFailed:
      return true;
    case RequestOutcome::None:
    case RequestOutcome::Progressed:
    case RequestOutcome::WholeBody:
    case RequestOutcome::RemoteChanged:
      return false;
  }
  return false;
}

int64_t RetryPacing::nextDelay(int64_t previous) const {
  // With the default timings the delays run 100, 200, 400, 800, 1600, 3200 ms and then stay at
  // 3200.
  if (previous <= 0) return timings_.firstDelayMs;
  return std::min(previous * 2, timings_.maxDelayMs);
}

void RetryPacing::requestEnded(DownloadTask& task, uint32_t now) {
  if (!isFailure(task.LastOutcome)) {
    // Only progress resets the delays and the streak; None, WholeBody and RemoteChanged leave both
    // as they were.
    if (task.LastOutcome == RequestOutcome::Progressed) {
      task.RetryDelayMs = 0;
      failuresInARow_ = 0;
      probeDelayMs_ = 0;
    }
    return;
  }
  task.RetryDelayMs = nextDelay(task.RetryDelayMs);
  task.RetryAt = now + static_cast<uint32_t>(task.RetryDelayMs);
  ++failuresInARow_;
  if (probing()) {
    probeDelayMs_ = nextDelay(probeDelayMs_);
    probeAt_ = now + static_cast<uint32_t>(probeDelayMs_);
  }
}

bool RetryPacing::mayDispatchAny(uint32_t now, size_t busy) const {
  // While probing, a request goes out only when none is in flight and the probe delay has passed.
  return !probing() || (busy == 0 && reached(now, probeAt_));
}

bool RetryPacing::taskReady(const DownloadTask& task, uint32_t now) const {
  return probing() || task.RetryDelayMs == 0 || reached(now, task.RetryAt);
}

}  // namespace qm
