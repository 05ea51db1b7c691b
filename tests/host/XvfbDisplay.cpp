#include "XvfbDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace qm::ui::test {

XvfbDisplay* XvfbDisplay::get() {
  static std::unique_ptr<XvfbDisplay> display = [] {
    std::unique_ptr<XvfbDisplay> started(new XvfbDisplay());
    // -displayfd 1: Xvfb picks a free display and writes its number on standard output
    // once it accepts clients.
    started->server_ = qm::testing::ChildProcess::start(
        "/usr/bin/Xvfb", {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"});
    if (!started->server_) return std::unique_ptr<XvfbDisplay>();
    const std::optional<std::string> number = started->server_->readLine(std::chrono::seconds(30));
    if (!number || number->empty()) return std::unique_ptr<XvfbDisplay>();
    started->name_ = ":" + *number;
    setenv("DISPLAY", started->name_.c_str(), 1);
    // No session bus here: GTK's settings stay in memory instead of failing on every write.
    setenv("GSETTINGS_BACKEND", "memory", 1);
    return started;
  }();
  if (!display) ADD_FAILURE() << "Xvfb did not start (is the xvfb package installed?)";
  return display.get();
}

XvfbDisplay::~XvfbDisplay() {
  if (server_) server_->terminate();
}

qm::testing::RunResult XvfbDisplay::run(const std::string& program, const std::vector<std::string>& args) const {
  // The client reads DISPLAY from the environment this process set.
  return qm::testing::run(program, args);
}

}  // namespace qm::ui::test
