// The launch splash: a small per-pixel transparent window with the animated logo and the
// product's version, shown while the installed product starts. A thread of its own starts
// the product, waits a moment and tells the window, which ends the process.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "toolkit/WindowImplBase.h"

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

class CAlientWnd final : public ui::WindowImplBase, private ISplashHost {
 public:
  // With no host the splash acts through its own window and ends the process through
  // endProcess.
  CAlientWnd(std::string commandLine, const std::string& version, platform::IProcessLauncher& launcher,
             ISplashHost* host = nullptr, SplashTimings timings = {}, std::function<void()> endProcess = {});

  // Creates the splash with no owner, centres it on its monitor and runs it modally;
  // the process ends from inside the run.
  static void run(const std::string& commandLine, const std::string& version, platform::IProcessLauncher& launcher,
                  std::shared_ptr<const ui::ILayoutSource> skin, std::function<void()> endProcess,
                  SplashTimings timings = {});

  // WindowImplBase
  std::string GetWindowClassName() const override { return kSplashClassName; }
  std::string GetSkinFile() const override { return kSplashLayout; }
  void InitWindow() override { InitWindow(m_pm); }
  long HandleMessage(unsigned message, long wParam, long lParam) override;
  void OnFinalMessage() override;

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
  // ISplashHost, through the splash's own window.
  void setTimer(int id, unsigned elapseMs) override { SetTimer(static_cast<unsigned>(id), elapseMs); }
  void postMessage(int message) override { PostMessage(static_cast<unsigned>(message)); }
  void showError(const std::string& title, const std::string& text) override;
  void endProcess() override;

  std::function<void()> endProcess_;
  bool ownsItself_ = false;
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
