#include "windows/CAlientWnd.h"

#include <thread>

#include "Common/InstallWindow.h"
#include "logging/DiagnosticLog.h"
#include "platform/ProcessLaunch.h"
#include "toolkit/CControlUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "windows/SplashSequence.h"

namespace qm {

CAlientWnd::CAlientWnd(std::string commandLine, const std::string& version, platform::IProcessLauncher& launcher,
                       ISplashHost& host, SplashTimings timings)
    : commandLine_(std::move(commandLine)),
      version_(splashVersionText(version)),
      launcher_(launcher),
      host_(host),
      timings_(timings) {}

void CAlientWnd::InitWindow(ui::CPaintManagerUI& layout) {
  foreImage_ = layout.FindControl("foreImage");
  outImage_ = layout.FindControl("outImage");
  if (ui::CControlUI* version = layout.FindControl("version")) version->SetText(version->GetText() + version_);
  host_.setTimer(kSplashTimer, timings_.frame);
  std::thread([this] { launchThread(); }).detach();
}

void CAlientWnd::onTimer(int /*id*/) { animationTick(); }

void CAlientWnd::animationTick() {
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
  std::unique_ptr<platform::IRunningProcess> product =
      request.program.empty() ? nullptr : launcher_.start(request, &error);
  if (!product) {
    if (request.program.empty()) error = 2;  // no such file
    QLOG << " Start product failed: " << commandLine_ << " error " << error;
    host_.showError("error", "CreateProcess failed (" + std::to_string(error) + ")");
  } else {
    QLOG << " Product started: " << commandLine_ << " pid " << product->pid();
  }
  std::this_thread::sleep_for(timings_.afterStart);
  host_.postMessage(UM_INSTALL_ENDED);
}

}  // namespace qm
