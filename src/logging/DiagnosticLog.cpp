#include "DiagnosticLog.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "platform/Paths.h"
#include "platform/PrivateFolder.h"

INITIALIZE_EASYLOGGINGPP

namespace qm::logging {

namespace {

// The loggers' storage is held by a shared pointer that exit() would release while other
// threads still log; this copy, never released, keeps it for the life of the process.
// Kept in the binary even though nothing reads it, so leak checkers see it still held.
[[gnu::used]] const auto* const keepLoggerStorage =
    new el::base::type::StoragePointer(el::Helpers::storage());

// The name of the error log file inside "Logs"; empty in this program, so the file is
// called ".log".
constexpr const char* kErrorLogName = "";

// Never destroyed, as the path below: the error log is written from reporting threads
// that may still run while the process exits.
std::mutex& errorLogLock() {
  static std::mutex& lock = *new std::mutex;
  return lock;
}

}  // namespace

void configureDiagnosticLogFile(const std::string& logPath) {
  el::Configurations config;
  config.setToDefault();
  config.set(el::Level::Info, el::ConfigurationType::Format, "%datetime--[Thread](%thread) %msg");
  config.set(el::Level::Info, el::ConfigurationType::Enabled, "true");
  config.set(el::Level::Info, el::ConfigurationType::ToStandardOutput, "true");
  config.set(el::Level::Info, el::ConfigurationType::ToFile, "true");
  config.set(el::Level::Info, el::ConfigurationType::Filename, logPath);
  el::Loggers::getLogger("default");  // creates it when it does not exist yet
  el::Loggers::reconfigureLogger("default", config);
}

int traceDownloaderInfoQuery(const std::string& tempFolder, const std::function<int()>& query) {
  // The temporary folder is shared: a link or someone else's file in the trace's place is
  // never written through; the trace is skipped instead.
  std::FILE* trace = platform::openOwnFileToAppend(tempFolder + "QX_GetDownloaderInfo.log");
  if (trace) {
    std::fputs("===before GetDownloaderInfo\n", trace);
    std::fflush(trace);
  }
  int result = query();
  if (trace) {
    std::fprintf(trace, "GetDownloaderInfo from server -- %d\n", result);
    std::fclose(trace);
  }
  return result;
}

std::string errorLogPathFor(const std::string& executablePath) {
  auto slash = executablePath.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : executablePath.substr(0, slash);
  return folder + "/Logs/" + kErrorLogName + ".log";
}

std::string errorLogTimestamp(int year, int month, int day, int hour, int minute, int second) {
  char text[64];
  std::snprintf(text, sizeof text, "[%u/%u/%u-%u:%u:%u] ", year, month, day, hour, minute, second);
  return text;
}

void writeErrorLog(const char* format, ...) {
  std::lock_guard<std::mutex> guard(errorLogLock());
  static const std::string& path = *new std::string(errorLogPathFor(platform::executablePath()));
  std::FILE* file = std::fopen(path.c_str(), "ab+");
  if (!file) return;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::fputs(errorLogTimestamp(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                               local.tm_hour, local.tm_min, local.tm_sec).c_str(), file);
  va_list args;
  va_start(args, format);
  std::vfprintf(file, format, args);
  va_end(args);
  std::fclose(file);
}

}  // namespace qm::logging
