// What the wizard's main window asks of the native window that shows it and of the UI
// thread it lives on. The GTK host implements it for the Setup; tests implement it with
// a queue they drain themselves.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Common/InstallWindow.h"

namespace qm {

class IWizardHost : public IUiThread {
 public:
  virtual ~IWizardHost() = default;

  // --- The UI thread. ---
  virtual bool isUIThread() const = 0;
  // Runs the task on the UI thread after everything posted before it; from any thread.
  void post(std::function<void()> task) override = 0;
  // Runs the task on the UI thread and waits for it (at once on the UI thread).
  virtual void send(std::function<void()> task) = 0;

  // --- The native window (UI thread only). ---
  // Keeps the window's top-left corner and width.
  virtual void setWindowHeight(int height) = 0;
  // Centres the window on the work area of its monitor.
  virtual void centre() = 0;
  virtual void minimise() = 0;
  // Shows the window normally (restored if it was minimised) and activates it.
  virtual void showRestored() = 0;
  virtual void hide() = 0;
  // Window timers; a running timer set again restarts with the new period.
  virtual void setTimer(int id, unsigned elapseMs) = 0;
  virtual void killTimer(int id) = 0;
  // Ends the message loop; the process then ends (exit code 0).
  virtual void quitMessageLoop() = 0;
  // The folder dialog; empty when the user cancelled.
  virtual std::optional<std::string> chooseFolder() = 0;

  // --- The wizard's other windows, run modally on the UI thread. ---
  // Returns when the box has closed; the box's buttons act by themselves.
  virtual void runMessageBox(MessageBoxKind kind, int languageIndex) = 0;
  // Shows the launch splash, which starts the product and ends the process.
  virtual void runSplash(const std::string& commandLine, const std::string& version) = 0;
};

}  // namespace qm
