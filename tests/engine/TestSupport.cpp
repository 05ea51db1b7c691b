/*
 * Implements the shared engine-test helpers. It makes deterministic file contents, builds shrunk
 * download timings, and runs a single ranged request through a real worker and libcurl tool. It
 * also redirects the "default" logger into a file in a temporary folder for the capture's
 * lifetime, and records posted events behind a mutex so tests can read them from another thread.
 */
#include "TestSupport.h"

#include "CDownloadThread.h"
#include "CLibcurlTool.h"
#include "logging/DiagnosticLog.h"
#include "platform/PositionedFile.h"

namespace qm::test {

std::string patternBytes(size_t size, uint32_t seed) {
  std::string bytes(size, '\0');
  // The seed is mixed into the starting state once, so different seeds give unrelated sequences
  // from the first byte.
  uint32_t state = seed * 2654435761u + 12345u;
  for (size_t i = 0; i < size; ++i) {
    state = state * 1103515245u + 12345u;
    // XOR with i >> 10 folds the 1024-byte block index into each byte, so equal generator output
    // at different offsets still differs.
    bytes[i] = static_cast<char>((state >> 16) ^ (i >> 10));
  }
  return bytes;
}

DownloadSettings fastTimings() {
  DownloadSettings timings;
  timings.transferTimeoutMs = 2000;
  timings.connectTimeoutMs = 1000;
  timings.requestTimeoutMs = 2000;
  timings.requestConnectTimeoutMs = 1000;
  timings.stopSettleMs = 5;
  timings.noSpeedReportMs = 300;
  timings.stallLimitMs = 1200;
  timings.watchPaceMs = 2;
  timings.progressIntervalMs = 10;
  timings.networkCheckIntervalMs = 0;
  timings.retry = RetryTimings{5, 40, 3};
  return timings;
}

int fetchRange(const std::string& url, DownloadTask& task, const std::string& path,
               const DownloadSettings& settings, const RemoteFile& remote, RequestOutcome* outcome) {
  auto file = platform::PositionedFile::open(path);
  if (!file) return -1;
  Doorbell finished;
  // The worker borrows the opened file and remote, and both stay alive until this function
  // returns.
  CDownloadThread worker(finished, DownloadContext{file.get(), &remote, nullptr, nullptr}, settings);
  worker.assignTask(&task);
  CLibcurlTool tool(settings);
  DownloadTask* run[] = {&task};
  int code = tool.httpDownloadContent(url, run, worker);
  // The outcome is read only after the transfer call has returned.
  if (outcome) *outcome = tool.lastOutcome();
  return code;
}

LogCapture::LogCapture() : file_(folder_ / "diagnostic.log") {
  el::Configurations config;
  config.setToDefault();
  config.set(el::Level::Info, el::ConfigurationType::Format, "%msg");
  config.set(el::Level::Info, el::ConfigurationType::Enabled, "true");
  config.set(el::Level::Info, el::ConfigurationType::ToStandardOutput, "false");
  config.set(el::Level::Info, el::ConfigurationType::ToFile, "true");
  config.set(el::Level::Info, el::ConfigurationType::Filename, file_.string());
  // getLogger registers "default" when missing, so the reconfigure below has a logger to change.
  el::Loggers::getLogger("default");
  el::Loggers::reconfigureLogger("default", config);
}

// Output is switched off for every level, not restored, so later logging does not write into the
// capture file.
LogCapture::~LogCapture() {
  el::Configurations quiet;
  quiet.setToDefault();
  quiet.set(el::Level::Global, el::ConfigurationType::ToStandardOutput, "false");
  quiet.set(el::Level::Global, el::ConfigurationType::ToFile, "false");
  el::Loggers::reconfigureLogger("default", quiet);
}

std::string LogCapture::text() const {
  // Flushing first makes buffered lines appear in the file before it is read.
  el::Loggers::flushAll();
  return readFile(file_);
}

size_t LogCapture::count(const std::string& needle) const {
  std::string all = text();
  size_t found = 0;
  // Each search resumes past the previous match, so overlaps count once: "aa" in "aaa" counts 1.
  for (size_t at = all.find(needle); at != std::string::npos; at = all.find(needle, at + needle.size())) ++found;
  return found;
}

void RecordingSink::postEvent(int code, const std::string& action, const std::string& label,
                              const std::string& category) {
  std::lock_guard<std::mutex> guard(lock_);
  events_.push_back({code, action, label, category});
}

std::vector<PostedEvent> RecordingSink::events() const {
  std::lock_guard<std::mutex> guard(lock_);
  return events_;
}

std::vector<std::string> RecordingSink::actions() const {
  std::vector<std::string> result;
  // events() copies under the lock, so building the list holds no lock.
  for (auto& event : events()) result.push_back(event.action);
  return result;
}

}  // namespace qm::test
