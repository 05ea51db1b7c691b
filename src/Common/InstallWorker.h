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

namespace qm {

class CConfigure;
class IDownloadProgressReceiver;
class IInstallWindow;
struct InstallerFiles;

// The download front end and the digest check, as the worker uses them.
class IInstallerDownload {
 public:
  virtual ~IInstallerDownload() = default;
  // 1 when the file is complete; -1 set-up failed or short, -2 offline, -3 stalled, -4 a
  // delivery host needed too many requests.
  virtual int SuperDownloadFile(const std::string& url, const std::string& localPath,
                                const std::string& md5, IDownloadProgressReceiver& progress) = 0;
  // 1 when the file's digest equals md5 or md5Extra; anything else is no match. Writes
  // the digest marker whenever it could compute the digest.
  virtual int checkMD5(const std::string& path, const std::string& md5, const std::string& md5Extra,
                       const std::string& version) = 0;
};

// Milliseconds cut (not rounded) to two decimals, as the source selection is logged.
std::string millisecondsText(uint32_t elapsed);

// The resume check: keeps the installer (and its task-info file) only when the digest
// marker of an earlier run records this version and an expected digest. The marker is
// consumed either way.
void applyResumeRules(const InstallerFiles& files, const std::string& softwareVersion,
                      const std::string& md5, const std::string& md5Extra);

// The engine's front end and digest check, with the flow's timings and network state.
class EngineInstallerDownload final : public IInstallerDownload {
 public:
  explicit EngineInstallerDownload(InstallFlowEnvironment& environment);
  int SuperDownloadFile(const std::string& url, const std::string& localPath,
                        const std::string& md5, IDownloadProgressReceiver& progress) override;
  int checkMD5(const std::string& path, const std::string& md5, const std::string& md5Extra,
               const std::string& version) override;

 private:
  InstallFlowEnvironment& environment_;
};

class InstallWorker {
 public:
  InstallWorker(CConfigure& record, IInstallWindow& window, InstallFlowEnvironment& environment,
                IInstallerDownload& download);

  // Runs the whole installation on the calling thread.
  void InstallThreadFunc();

 private:
  // The download from the chosen address, with its one retry after -4.
  int downloadInstaller(const std::string& chosen, const InstallerFiles& files);
  void openProductPage();
  void endDisplay(bool failed);

  CConfigure& record_;
  IInstallWindow& window_;
  InstallFlowEnvironment& environment_;
  IInstallerDownload& download_;
};

// Starts InstallThreadFunc on a thread of its own, which is never joined. The worker
// must outlive the process's use of it.
void startInstallThread(InstallWorker& worker);

}  // namespace qm
