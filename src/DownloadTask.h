// One byte range of a download with its progress, as the task-info file keeps it, and the
// arithmetic of positions inside it.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "CTaskManager.h"

namespace qm {

inline constexpr int64_t kKiB = 1024;
inline constexpr int64_t kMiB = 1048576;
inline constexpr int64_t kGiB = 1073741824;
// The length of every range but the last.
inline constexpr int64_t kTaskSize = kMiB;

// How the last request for a task ended, as its worker reports it to the downloader.
enum class RequestOutcome : int32_t {
  None = 0,        // no request was made (the range was already complete)
  Progressed,      // bytes of the range were written (all of them, or until a time limit)
  Answered,        // the server answered without usable bytes: an error status, 416, or a
                   // range that does not start where asked
  Unanswered,      // no answer: the connection failed or timed out before any byte
  WholeBody,       // the server ignored the range and sent the whole file
  RemoteChanged,   // the answer belongs to another version of the file than the probed one
  WriteFailed,     // the local file refused the bytes
};

inline const char* toText(RequestOutcome outcome) {
  switch (outcome) {
    case RequestOutcome::None: return "without a request";
    case RequestOutcome::Progressed: return "with progress";
    case RequestOutcome::Answered: return "answered without usable bytes";
    case RequestOutcome::Unanswered: return "without an answer";
    case RequestOutcome::WholeBody: return "with the whole file";
    case RequestOutcome::RemoteChanged: return "with another version of the file";
    case RequestOutcome::WriteFailed: return "with a local write error";
  }
  return "invalid";
}

// One byte range. Fields shared with a running worker are atomic so the control thread
// reads whole values.
struct DownloadTask : Task {
  std::string RemotePath;
  std::string LocalPath;
  int64_t StartPos = 0;
  // Last byte of the range; for the last task the file length itself.
  int64_t EndPos = 0;
  std::atomic<int64_t> DownloadedPos{0};
  std::atomic<int32_t> RequestTimes{0};
  // The range ends the file (its EndPos is the length, one past the last byte).
  // Not kept in the task-info file: it follows from the tiling.
  bool LastTask = false;

  // Written by the worker before it turns idle, read by the control thread after.
  std::atomic<RequestOutcome> LastOutcome{RequestOutcome::None};
  // Retry pacing, kept by the control thread only: the pause before the next request
  // after a failed one, and the tick from which it may be asked again.
  int64_t RetryDelayMs = 0;
  uint32_t RetryAt = 0;

  // Every byte of the range is in the file (it waits only to be marked Completed).
  bool written() const { return DownloadedPos == EndPos; }

  // One past the last byte this range may write.
  int64_t writeLimit() const { return LastTask ? EndPos : EndPos + 1; }

  // What the task publishes as its position once everything before cursor is written.
  // An inner range is complete when DownloadedPos equals EndPos, so a transfer that has
  // written everything but the byte at EndPos must not publish EndPos yet: it publishes
  // one less, and the next request rewrites one byte.
  int64_t publishedPosition(int64_t cursor) const {
    if (cursor >= writeLimit()) return EndPos;
    if (cursor < StartPos) return StartPos;
    if (!LastTask && cursor == EndPos) return EndPos - 1;
    return cursor;
  }

  // The bytes this range counts as downloaded (the product's progress formula: a fresh
  // range counts one).
  int64_t downloadedBytes() const { return DownloadedPos - StartPos + 1; }
};

}  // namespace qm
