// The launch splash: a small per-pixel transparent window with the animated logo and the
// product's version, shown while the installed product starts. A thread of its own starts
// the product, waits a moment and tells the window, which ends the process.
#pragma once

#include <chrono>
#include <string>

#include "toolkit/UITypes.h"

namespace qm {

namespace platform {
class IProcessLauncher;
}
namespace ui {
class CControlUI;
class CPaintManagerUI;
}  // namespace ui

inline constexpr const char* kSplashClassName = "CALIENTWND_UI_Frame";
inline constexpr const char* kSplashLayout = "transWnd.xml";
inline constexpr int kSplashTimer = 1000;

struct SplashTimings {
  unsigned frame = 150;                        // between two animation frames
  std::chrono::milliseconds beforeStart{1000};  // window shown, product not started yet
  std::chrono::milliseconds afterStart{1000};   // product started, process not ended yet
};

// What the splash asks of the window that shows it.
class ISplashHost {
 public:
  virtual ~ISplashHost() = default;
  virtual void setTimer(int id, unsigned elapseMs) = 0;
  // Posts a window message to the splash; from any thread.
  virtual void postMessage(int message) = 0;
  // A plain error box with one OK button; returns when the user has dismissed it. Called
  // on the launch thread.
  virtual void showError(const std::string& title, const std::string& text) = 0;
  // Ends the process at once with exit code 0.
  virtual void endProcess() = 0;
};

class CAlientWnd {
 public:
  CAlientWnd(std::string commandLine, const std::string& version, platform::IProcessLauncher& launcher,
             ISplashHost& host, SplashTimings timings = {});

  // Shows the version, starts the animation and the launch thread (never joined).
  void InitWindow(ui::CPaintManagerUI& layout);
  // Every timer tick advances the animation.
  void onTimer(int id);
  // UM_INSTALL_ENDED ends the process.
  void handleMessage(int message);
  // The launch thread's work, on the calling thread.
  void launchThread();

  const std::string& version() const { return version_; }
  unsigned ticks() const { return ticks_; }

 private:
  void animationTick();

  std::string commandLine_;
  std::string version_;
  platform::IProcessLauncher& launcher_;
  ISplashHost& host_;
  SplashTimings timings_;
  ui::CControlUI* foreImage_ = nullptr;
  ui::CControlUI* outImage_ = nullptr;
  unsigned ticks_ = 0;
};

}  // namespace qm
