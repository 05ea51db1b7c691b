/*
 * Implements the test desktop: a single instance per process, built on first use, that starts
 * openbox on the Xvfb display and waits until the window manager announces itself. Every query and
 * action runs an X client through x() and parses its text output. The wait helpers poll through
 * waitUntil until a condition holds or the timeout passes.
 */
#include "Desktop.h"

#include <gtest/gtest.h>

#include <sstream>

#include "host/XvfbDisplay.h"

namespace qm::testing {

namespace {

using namespace std::chrono_literals;

bool windowManagerRuns(const Desktop& desktop) {
  // A window manager that follows the EWMH names itself on the root window.
  return desktop.x("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") != std::string::npos;
}

}  // namespace

Desktop* Desktop::get() {
  // The static is initialised once per process; when startup fails, null is kept, so later calls
  // fail without retrying.
  static std::unique_ptr<Desktop> desktop = []() -> std::unique_ptr<Desktop> {
    if (!ui::test::XvfbDisplay::get()) return nullptr;
    std::unique_ptr<Desktop> started(new Desktop());
    started->windowManager_ = ChildProcess::start("/usr/bin/openbox", {"--sm-disable"}, {}, true);
    // Returning null destroys started, whose destructor terminates the window manager if it was
    // launched.
    if (!started->windowManager_ || !waitUntil([&] { return windowManagerRuns(*started); }, 20s)) return nullptr;
    return started;
  }();
  // Each call made without a desktop adds a failure to the calling test.
  if (!desktop) ADD_FAILURE() << "no desktop: Xvfb or openbox did not start (run scripts/install-deps)";
  return desktop.get();
}

Desktop::~Desktop() {
  if (windowManager_) windowManager_->terminate();
}

std::string Desktop::x(const std::string& program, const std::vector<std::string>& args) const {
  return run("/usr/bin/" + program, args).output;
}

std::vector<std::string> Desktop::windows(const std::string& className) const {
  // The ^ and $ anchors make the class match exactly, so a class named "Setup" does not match
  // "SetupHelper".
  std::istringstream found(x("xdotool", {"search", "--onlyvisible", "--class", "^" + className + "$"}));
  std::vector<std::string> ids;
  for (std::string id; found >> id;) {
    // Only all-digit tokens are kept as window ids; any other output is dropped.
    if (id.find_first_not_of("0123456789") == std::string::npos) ids.push_back(id);
  }
  return ids;
}

std::optional<std::string> Desktop::waitForWindow(const std::string& className, std::chrono::milliseconds timeout) const {
  std::vector<std::string> found;
  // found is assigned inside the condition, so the result of the last poll is still there after
  // waitUntil returns.
  waitUntil([&] { return !(found = windows(className)).empty(); }, timeout);
  if (found.empty()) return std::nullopt;
  return found.front();
}

bool Desktop::waitUntilGone(const std::string& className, std::chrono::milliseconds timeout) const {
  return waitUntil([&] { return windows(className).empty(); }, timeout);
}

std::optional<ScreenRect> Desktop::geometry(const std::string& window) const {
  std::istringstream shell(x("xdotool", {"getwindowgeometry", "--shell", window}));
  ScreenRect rect;
  int fields = 0;
  // Parses the KEY=VALUE lines of --shell output; lines without '=' are skipped.
  for (std::string line; std::getline(shell, line);) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string name = line.substr(0, eq);
    const int value = std::atoi(line.c_str() + eq + 1);
    if (name == "X") rect.x = value, ++fields;
    if (name == "Y") rect.y = value, ++fields;
    if (name == "WIDTH") rect.width = value, ++fields;
    if (name == "HEIGHT") rect.height = value, ++fields;
  }
  // All four of X, Y, WIDTH and HEIGHT must be present, otherwise the window counts as having no
  // geometry.
  if (fields != 4) return std::nullopt;
  return rect;
}

bool Desktop::waitForSize(const std::string& window, int width, int height, std::chrono::milliseconds timeout) const {
  return waitUntil(
      [&] {
        const auto rect = geometry(window);
        return rect && rect->width == width && rect->height == height;
      },
      timeout);
}

std::string Desktop::activeWindow() const {
  std::string id = x("xdotool", {"getactivewindow"});
  while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
  return id;
}

void Desktop::click(const std::string& window, int x, int y) const {
  // No --sync: it waits for the pointer to move, which never happens when it is already
  // there (Start lies where Install was). The server takes the move before the click.
  this->x("xdotool", {"mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"});
}

void Desktop::keys(const std::string& window, const std::vector<std::string>& keys) const {
  // Activates the window and waits for that (--sync); --clearmodifiers keeps modifiers that are
  // held down from changing the keys.
  std::vector<std::string> args{"windowactivate", "--sync", window, "key", "--clearmodifiers"};
  args.insert(args.end(), keys.begin(), keys.end());
  x("xdotool", args);
}

void Desktop::type(const std::string& window, const std::string& text) const {
  // Types with a 10 ms delay between keystrokes.
  x("xdotool", {"windowactivate", "--sync", window, "type", "--delay", "10", text});
}

bool Desktop::screenshot(const std::string& path) const {
  // Captures the root window, which is the whole screen.
  return run("/usr/bin/import", {"-window", "root", path}).exitCode == 0;
}

}  // namespace qm::testing
