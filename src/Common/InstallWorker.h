// The install worker: carries a started installation from the first network access to the
// finish page. It chooses the download address, decides whether an earlier download may
// be kept, downloads the product's installer, checks its digest, runs it, opens the
// product's page, records the language and turns the window to its finish page. It keeps
// no state beyond one run; the main window starts it on its own thread once the
// pre-install checks have passed and never joins it.
#pragma once

#include <cstdint>
#include <string>

#include "Common/InstallFlowEnvironment.h"
#include "Common/InstallWindow.h"
#include "Common/InstallerDownload.h"

namespace qm {

class CConfigure;
struct InstallerFiles;

// Milliseconds cut (not rounded) to two decimals, as the source selection is logged.
std::string millisecondsText(uint32_t elapsed);

class InstallWorker {
 public:
  // window takes the worker's changes (a UiThreadWindow when the worker has a thread of
  // its own); start is what the window held when Install was pressed.
  InstallWorker(CConfigure& record, IInstallWindow& window, InstallStart start,
                InstallFlowEnvironment& environment, IInstallerDownload& download);

  // Runs the whole installation on the calling thread.
  void InstallThreadFunc();

 private:
  // The download from the chosen address, with its one retry after -4.
  int downloadInstaller(const std::string& chosen, const InstallerFiles& files);
  void openProductPage();
  void endDisplay(bool failed);

  CConfigure& record_;
  IInstallWindow& window_;
  const InstallStart start_;
  InstallProgress progress_;
  InstallFlowEnvironment& environment_;
  IInstallerDownload& download_;
};

// startInstall's last step: runs the worker on a thread of its own, which is never
// joined and ends with the process. The worker's changes reach mainWindow through
// uiThread. download null: the engine. record, mainWindow, uiThread, environment and
// download must live as long as the process.
void startInstallThread(CConfigure& record, IInstallWindow& mainWindow, IUiThread& uiThread,
                        InstallFlowEnvironment& environment, InstallStart start,
                        IInstallerDownload* download = nullptr);

}  // namespace qm
