/*
 * Runs the launch splash. run creates the window, and InitWindow starts two things: a frame timer
 * that swaps the logo and overlay images, and a detached thread that waits, starts the product
 * through the launcher and posts UM_INSTALL_ENDED. That message comes back through HandleMessage
 * on the UI thread, where handleMessage makes the host end the process. Every side effect goes
 * through host_, which is the splash itself unless a host was passed, so the sequence can be
 * driven without a real window.
 */
#include "windows/CAlientWnd.h"

#include <thread>

#include "Common/InstallWindow.h"
#include "logging/DiagnosticLog.h"
#include "platform/ProcessLaunch.h"
#include "toolkit/CControlUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/NativeDialogs.h"
#include "toolkit/UIDispatcher.h"
#include "windows/SplashSequence.h"

namespace qm {

// With a null host, host_ refers to this object's own ISplashHost overrides, which act on its
// window and call endProcess_.
CAlientWnd::CAlientWnd(std::string commandLine, const std::string& version, platform::IProcessLauncher& launcher,
                       ISplashHost* host, SplashTimings timings, std::function<void()> endProcess)
    : endProcess_(std::move(endProcess)),
      commandLine_(std::move(commandLine)),
      version_(splashVersionText(version)),
      launcher_(launcher),
      host_(host ? *host : static_cast<ISplashHost&>(*this)),
      timings_(timings) {}

void CAlientWnd::run(const std::string& commandLine, const std::string& version, platform::IProcessLauncher& launcher,
                     std::shared_ptr<const ui::ILayoutSource> skin, std::function<void()> endProcess,
                     SplashTimings timings) {
  auto* splash = new CAlientWnd(commandLine, version, launcher, nullptr, timings, std::move(endProcess));
  std::string error;
  // When Create fails, the launch work runs synchronously on this thread, both sleeps included.
  // UM_INSTALL_ENDED is then handled directly, so endProcess is still called before the object is
  // deleted.
  if (!splash->Create(skin, nullptr, "alientWnd", &error)) {
    // Without a window the product is still started and the process still ends.
    QLOG << " Splash not shown: " << error;
    splash->launchThread();
    splash->handleMessage(UM_INSTALL_ENDED);
    delete splash;
    return;
  }
  // Set only after Create succeeds, so on the failure path above the object is deleted here and
  // not by OnFinalMessage.
  splash->ownsItself_ = true;
  splash->CenterWindow();
  splash->ShowModal();
}

long CAlientWnd::HandleMessage(unsigned message, long wParam, long lParam) {
  // Every message, timer ticks included, is also offered to handleMessage before the base handling
  // runs.
  if (message == ui::WM_TIMER) onTimer(static_cast<int>(wParam));
  handleMessage(static_cast<int>(message));
  return WindowImplBase::HandleMessage(message, wParam, lParam);
}

void CAlientWnd::OnFinalMessage() {
  if (ownsItself_) delete this;
}

void CAlientWnd::showError(const std::string& title, const std::string& text) {
  // Called on the launch thread: the UI thread shows the box while this thread waits.
  ui::UIDispatcher::main().send([&] { ui::showErrorBox(title, text); });
}

void CAlientWnd::endProcess() {
  if (endProcess_) endProcess_();
}

void CAlientWnd::InitWindow(ui::CPaintManagerUI& layout) {
  foreImage_ = layout.FindControl("foreImage");
  outImage_ = layout.FindControl("outImage");
  // The version text is appended to the label's existing text rather than replacing it.
  if (ui::CControlUI* version = layout.FindControl("version")) version->SetText(version->GetText() + version_);
  host_.setTimer(kSplashTimer, timings_.frame);
  // Detached and never joined; it reports back only by posting UM_INSTALL_ENDED to this window.
  std::thread([this] { launchThread(); }).detach();
}

void CAlientWnd::onTimer(int /*id*/) { animationTick(); }

void CAlientWnd::animationTick() {
  // ticks_ counts the frames shown so far, and splashFrame maps that count to the two image names.
  const SplashFrame frame = splashFrame(ticks_);
  ++ticks_;
  if (foreImage_) foreImage_->SetBkImage(frame.logo);
  if (outImage_) outImage_->SetBkImage(frame.overlay);
}

void CAlientWnd::handleMessage(int message) {
  if (message == UM_INSTALL_ENDED) host_.endProcess();
}

void CAlientWnd::launchThread() {
  std::this_thread::sleep_for(timings_.beforeStart);
  int error = 0;
  const platform::LaunchRequest request = productLaunchRequest(commandLine_);
  // An empty program skips the launcher and reports error 2. A launcher failure reports whatever
  // code it wrote into error, which stays 0 if it wrote none.
  std::unique_ptr<platform::IRunningProcess> product =
      request.program.empty() ? nullptr : launcher_.start(request, &error);
  if (!product) {
    if (request.program.empty()) error = 2;  // no such file
    QLOG << " Start product failed: " << commandLine_ << " error " << error;
    // This blocks until the box is dismissed, so the afterStart wait and the final post come only
    // after that.
    host_.showError("error", "CreateProcess failed (" + std::to_string(error) + ")");
  } else {
    QLOG << " Product started: " << commandLine_ << " pid " << product->pid();
  }
  std::this_thread::sleep_for(timings_.afterStart);
  // Posted rather than handled here, so the process ends on the UI thread from HandleMessage.
  host_.postMessage(UM_INSTALL_ENDED);
}

}  // namespace qm
