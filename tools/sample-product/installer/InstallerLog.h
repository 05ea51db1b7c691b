// The installer's own log: one time-stamped line per step, so a failed silent run can be
// understood afterwards. Lines go to the /LOG file and, unless silent, to standard output.
#pragma once

#include <fstream>
#include <string>

namespace kestrelio {

class InstallerLog {
 public:
  explicit InstallerLog(bool echoToConsole) : echo_(echoToConsole) {}

  // Starts the log file (replacing an older one). False when it cannot be written; the
  // installation still runs, the log then only reaches the console.
  bool open(const std::string& path);

  void line(const std::string& text);

 private:
  std::ofstream file_;
  bool echo_;
};

}  // namespace kestrelio
