/*
 * Writes the installer's log. Each line gets a local time stamp with milliseconds, three spaces
 * and the text, then goes to the file if open goes through and to standard output when echoing.
 * line works whether or not open succeeded.
 */
#include "InstallerLog.h"

#include <chrono>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <sstream>

namespace kestrelio {

namespace {

std::string timestamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // Only the milliseconds within the current second are kept, padded to three digits, so 7 ms
  // prints as ".007".
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  std::ostringstream out;
  out << std::put_time(&local, "%Y-%m-%d %H:%M:%S") << '.' << std::setfill('0')
      << std::setw(3) << millis.count();
  return out.str();
}

}  // namespace

bool InstallerLog::open(const std::string& path) {
  file_.open(path, std::ios::out | std::ios::trunc);
  return file_.is_open();
}

void InstallerLog::line(const std::string& text) {
  const std::string stamped = timestamp() + "   " + text + "\n";
  if (file_.is_open()) {
    file_ << stamped;
    // Flushing every line keeps the file complete up to the last step even if the run ends
    // abruptly.
    file_.flush();
  }
  if (echo_) std::cout << stamped << std::flush;
}

}  // namespace kestrelio
