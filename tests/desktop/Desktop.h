// The test's own desktop: an Xvfb on a free display (tests/host's XvfbDisplay) with
// openbox managing it, since raising, activating and minimising are a window manager's
// work. The user is played with xdotool; the screen is read with xdotool, xprop and
// ImageMagick's import. One per test process.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"

namespace qm::testing {

struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
};

class Desktop {
 public:
  // The running desktop; fails the calling test (and answers null) when none starts.
  static Desktop* get();
  ~Desktop();

  // Runs an X client against the display; its standard output.
  std::string x(const std::string& program, const std::vector<std::string>& args) const;

  // The visible windows whose WM_CLASS is exactly `className`, newest last.
  std::vector<std::string> windows(const std::string& className) const;
  // The first visible window of the class, once one shows within `timeout`.
  std::optional<std::string> waitForWindow(const std::string& className, std::chrono::milliseconds timeout) const;
  // True once no visible window of the class is left within `timeout`.
  bool waitUntilGone(const std::string& className, std::chrono::milliseconds timeout) const;
  // Where the window is on the screen and its size.
  std::optional<ScreenRect> geometry(const std::string& window) const;
  // Waits until the window's size is `width` x `height`.
  bool waitForSize(const std::string& window, int width, int height, std::chrono::milliseconds timeout) const;
  // The window that has the keyboard (the window manager's active window).
  std::string activeWindow() const;

  // A left click at a point of the window (window coordinates).
  void click(const std::string& window, int x, int y) const;
  // Keys pressed on the window after activating it ("alt+F4", "ctrl+a", "BackSpace").
  void keys(const std::string& window, const std::vector<std::string>& keys) const;
  // Text typed into the window's focused control.
  void type(const std::string& window, const std::string& text) const;

  // The whole screen as a PNG at `path`; false when import failed.
  bool screenshot(const std::string& path) const;

 private:
  Desktop() = default;
  std::unique_ptr<ChildProcess> windowManager_;
};

// Polls `done` every 20 ms until it holds or `timeout` passes.
template <class Condition>
bool waitUntil(Condition done, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace qm::testing
