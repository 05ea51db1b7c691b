// Helpers shared by the engine tests: a scratch folder, file contents that show where
// each byte came from, the diagnostic log captured to a file, and a recording event sink.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "CDownloaderTimings.h"
#include "reporting/EventSink.h"

namespace qm::test {

// A fresh folder under the temporary folder, removed with the object.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  std::string path(const std::string& name) const { return (root_ / name).string(); }

 private:
  std::filesystem::path root_;
};

// Bytes whose value depends on their position and on seed, so a byte written at the
// wrong offset or taken from another version of the file shows.
std::string patternBytes(size_t size, uint32_t seed = 1);
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& contents);

// Timings shrunk so that every limit is reached in well under a second.
DownloadTimings fastTimings();

// Sends the diagnostic logger "default" to a file for the life of the object.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  std::string text() const;
  size_t count(const std::string& needle) const;

 private:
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
