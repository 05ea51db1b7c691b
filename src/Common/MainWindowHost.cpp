/*
 * Implements the wizard host on top of one native window and the process-wide main UI dispatcher.
 * Thread calls go straight to the dispatcher, and window calls go to the window held by reference,
 * so that window must outlive the host. The message box and the splash are separate windows. They
 * are built from the skin, the launcher, the end-process callback and the splash timings that the
 * constructor takes from the wizard services.
 */
#include "Common/MainWindowHost.h"

#include "Common/InstallUIMainWnd.h"
#include "toolkit/MessageLoop.h"
#include "toolkit/NativeDialogs.h"
#include "toolkit/UIDispatcher.h"
#include "toolkit/WindowImplBase.h"
#include "windows/MessageBoxWnd.h"

namespace qm {

// The skin pointer, end-process callback and splash timings are copied into members. The launcher
// member binds by reference to the launcher inside services.environment, so that object must also
// outlive the host.
MainWindowHost::MainWindowHost(ui::WindowImplBase& window, const WizardServices& services)
    : window_(window),
      skin_(services.skin),
      launcher_(services.environment.launcher),
      endProcess_(services.endProcess),
      splashTimings_(services.splash) {}

bool MainWindowHost::isUIThread() const { return ui::UIDispatcher::main().isUIThread(); }

void MainWindowHost::post(std::function<void()> task) { ui::UIDispatcher::main().post(std::move(task)); }

void MainWindowHost::send(std::function<void()> task) { ui::UIDispatcher::main().send(std::move(task)); }

void MainWindowHost::setWindowHeight(int height) {
  // The current width is read back from the window so that only the height changes.
  const ui::UIRect rect = window_.GetWindowRect();
  window_.ResizeClient(rect.right - rect.left, height);
}

void MainWindowHost::centre() { window_.CenterWindow(); }

void MainWindowHost::minimise() { window_.Minimize(); }

void MainWindowHost::showRestored() {
  // Showing alone leaves a minimised window minimised, so Restore follows to bring it back to
  // normal size.
  window_.ShowWindow(true, true);
  window_.Restore();
}

void MainWindowHost::hide() { window_.ShowWindow(false); }

// Ids are cast to unsigned, so a negative id would wrap to a large value.
void MainWindowHost::setTimer(int id, unsigned elapseMs) { window_.SetTimer(static_cast<unsigned>(id), elapseMs); }

void MainWindowHost::killTimer(int id) { window_.KillTimer(static_cast<unsigned>(id)); }

void MainWindowHost::quitMessageLoop() { ui::postQuitMessage(); }

std::optional<std::string> MainWindowHost::chooseFolder() { return ui::chooseFolder(); }

void MainWindowHost::runMessageBox(MessageBoxKind kind, int languageIndex) {
  // The kind's enum value is passed as a plain int. The window is passed as the owner of the box.
  MessageBoxWnd::run(static_cast<int>(kind), languageIndex, skin_, &window_, endProcess_);
}

void MainWindowHost::runSplash(const std::string& commandLine, const std::string& version) {
  CAlientWnd::run(commandLine, version, launcher_, skin_, endProcess_, splashTimings_);
}

}  // namespace qm
