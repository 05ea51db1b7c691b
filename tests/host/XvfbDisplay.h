// An X server of the test's own: Xvfb on a free display number (it picks one and tells
// us through -displayfd), set as DISPLAY for this process before GTK opens it. One per
// test process, started on first use and ended when the process ends.
#pragma once

#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace qm::ui::test {

class XvfbDisplay {
 public:
  // The running server; fails the calling test (and answers null) when none starts.
  static XvfbDisplay* get();
  ~XvfbDisplay();

  const std::string& name() const { return name_; }  // ":N"
  // Runs an X client (xdotool, xprop, import) against this display; its exit code and
  // output.
  qm::testing::RunResult run(const std::string& program, const std::vector<std::string>& args) const;

 private:
  XvfbDisplay() = default;
  std::unique_ptr<qm::testing::ChildProcess> server_;
  std::string name_;
};

}  // namespace qm::ui::test
