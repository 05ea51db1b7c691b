#include "TestSupport.h"

#include <atomic>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "app/DiagnosticLog.h"

namespace qm::test {

namespace {

std::filesystem::path uniquePath(const std::string& stem) {
  static std::atomic<int> counter{0};
  auto name = stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  return std::filesystem::temp_directory_path() / name;
}

}  // namespace

ScratchFolder::ScratchFolder() : root_(uniquePath("qm-engine-test")) {
  std::filesystem::create_directories(root_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::string patternBytes(size_t size, uint32_t seed) {
  std::string bytes(size, '\0');
  uint32_t state = seed * 2654435761u + 12345u;
  for (size_t i = 0; i < size; ++i) {
    state = state * 1103515245u + 12345u;
    bytes[i] = static_cast<char>((state >> 16) ^ (i >> 10));
  }
  return bytes;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
}

DownloadTimings fastTimings() {
  DownloadTimings timings;
  timings.transferTimeoutMs = 2000;
  timings.connectTimeoutMs = 1000;
  timings.requestTimeoutMs = 2000;
  timings.requestConnectTimeoutMs = 1000;
  timings.stopSettleMs = 5;
  timings.noSpeedReportMs = 300;
  timings.stallLimitMs = 1200;
  timings.watchPaceMs = 2;
  timings.progressIntervalMs = 10;
  return timings;
}

LogCapture::LogCapture() : file_(uniquePath("qm-engine-log")) {
  el::Configurations config;
  config.setToDefault();
  config.set(el::Level::Info, el::ConfigurationType::Format, "%msg");
  config.set(el::Level::Info, el::ConfigurationType::Enabled, "true");
  config.set(el::Level::Info, el::ConfigurationType::ToStandardOutput, "false");
  config.set(el::Level::Info, el::ConfigurationType::ToFile, "true");
  config.set(el::Level::Info, el::ConfigurationType::Filename, file_.string());
  el::Loggers::getLogger("default");
  el::Loggers::reconfigureLogger("default", config);
}

LogCapture::~LogCapture() {
  el::Configurations quiet;
  quiet.setToDefault();
  quiet.set(el::Level::Global, el::ConfigurationType::ToStandardOutput, "false");
  quiet.set(el::Level::Global, el::ConfigurationType::ToFile, "false");
  el::Loggers::reconfigureLogger("default", quiet);
  std::error_code ignored;
  std::filesystem::remove(file_, ignored);
}

std::string LogCapture::text() const {
  el::Loggers::flushAll();
  return readFile(file_.string());
}

size_t LogCapture::count(const std::string& needle) const {
  std::string all = text();
  size_t found = 0;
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
  for (auto& event : events()) result.push_back(event.action);
  return result;
}

}  // namespace qm::test
