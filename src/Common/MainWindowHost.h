// The main window's host on screen: its own native window, the UI thread's dispatcher
// and message loop, the system's folder dialog, and the wizard's message boxes and
// splash as windows of their own.
#pragma once

#include <functional>
#include <memory>

#include "Common/WizardHost.h"
#include "windows/CAlientWnd.h"

namespace qm {

namespace ui {
class ILayoutSource;
class WindowImplBase;
}  // namespace ui
namespace platform {
class IProcessLauncher;
}
struct WizardServices;

class MainWindowHost final : public IWizardHost {
 public:
  MainWindowHost(ui::WindowImplBase& window, const WizardServices& services);

  bool isUIThread() const override;
  void post(std::function<void()> task) override;
  void send(std::function<void()> task) override;
  void setWindowHeight(int height) override;
  void centre() override;
  void minimise() override;
  void showRestored() override;
  void hide() override;
  void setTimer(int id, unsigned elapseMs) override;
  void killTimer(int id) override;
  void quitMessageLoop() override;
  std::optional<std::string> chooseFolder() override;
  void runMessageBox(MessageBoxKind kind, int languageIndex) override;
  void runSplash(const std::string& commandLine, const std::string& version) override;

 private:
  ui::WindowImplBase& window_;
  std::shared_ptr<const ui::ILayoutSource> skin_;
  platform::IProcessLauncher& launcher_;
  std::function<void()> endProcess_;
  SplashTimings splashTimings_;
};

}  // namespace qm
