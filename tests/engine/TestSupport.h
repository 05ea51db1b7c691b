// Helpers shared by the engine tests: file contents that show where each byte came from,
// shrunk timings, the diagnostic log captured to a file, and a recording event sink.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "DownloadSettings.h"
#include "DownloadTask.h"
#include "RangeAnswer.h"
#include "reporting/EventSink.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace qm::test {

using qm::testing::readFile;
using qm::testing::TempFolder;
using qm::testing::writeFile;

// Bytes whose value depends on their position and on seed, so a byte written at the
// wrong offset or taken from another version of the file shows.
std::string patternBytes(size_t size, uint32_t seed = 1);

// Timings shrunk so that every limit is reached in well under a second.
DownloadSettings fastTimings();

// One ranged request for task's remaining bytes as a worker makes it, into the file at
// path (created when missing), for the remote file the probe found. The libcurl code;
// outcome, when given, receives how the request ended.
int fetchRange(const std::string& url, DownloadTask& task, const std::string& path,
               const DownloadSettings& settings, const RemoteFile& remote,
               RequestOutcome* outcome = nullptr);

// Sends the diagnostic logger "default" to a file for the life of the object.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  std::string text() const;
  size_t count(const std::string& needle) const;

 private:
  TempFolder folder_;
  std::filesystem::path file_;
};

struct PostedEvent {
  int code;
  std::string action;
  std::string label;
  std::string category;
};

class RecordingSink : public IEventSink {
 public:
  void postEvent(int code, const std::string& action, const std::string& label,
                 const std::string& category) override;
  std::vector<PostedEvent> events() const;
  std::vector<std::string> actions() const;

 private:
  mutable std::mutex lock_;
  std::vector<PostedEvent> events_;
};

}  // namespace qm::test
