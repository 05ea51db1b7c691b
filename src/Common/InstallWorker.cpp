/*
 * Runs one installation on a thread of its own: it prepares a work folder, picks a download
 * address, downloads the installer, checks its digest, runs it and reports each step as an
 * analytics event. startInstallThread puts a UiThreadWindow, the default download engine and the
 * InstallWorker into one heap-allocated WorkerRun, and the detached thread owns it. Each window
 * change the worker asks for goes through that UiThreadWindow. Every failure that raises a box
 * ends in endDisplay, which returns the window to its settings page and lets the close button
 * quit.
 */
#include "Common/InstallWorker.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <thread>

#include "CConfigure.h"
#include "Common/DownloadSourceSelection.h"
#include "Common/InstallWindow.h"
#include "Common/InstallerFiles.h"
#include "Common/InstallerLaunch.h"
#include "Common/ResumeRules.h"
#include "logging/DiagnosticLog.h"
#include "platform/FileRemoval.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/Ticks.h"
#include "reporting/EventSink.h"

namespace qm {

namespace {

// A result the failure labels know no number for: labelled "Unknown".
constexpr int kUnknownResult = 0;

// The box a failed download raises; Replace for a result that has none.
MessageBoxKind boxForDownloadResult(int result) {
  // Only -1 to -4 have a box. Replace stands for none, and InstallThreadFunc tests for it instead
  // of ever showing it.
  switch (result) {
    case -1: return MessageBoxKind::UrlFail;
    case -2: return MessageBoxKind::InternetFail;
    case -3:
    case -4: return MessageBoxKind::InternetTimeout;
    default: return MessageBoxKind::Replace;
  }
}

}  // namespace

// Prints two decimals, so 1234 gives "1234.00". The largest uint32_t needs 13 characters, which
// fits the buffer.
std::string millisecondsText(uint32_t elapsed) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(elapsed));
  return text;
}

// progress_ takes its template from the member start_, not from the moved-from parameter.
InstallWorker::InstallWorker(CConfigure& record, IInstallWindow& window, InstallStart start,
                             InstallFlowEnvironment& environment, IInstallerDownload& download)
    : record_(record),
      window_(window),
      start_(std::move(start)),
      progress_(window, start_.progressTemplate),
      environment_(environment),
      download_(download) {}

void InstallWorker::InstallThreadFunc() {
  const platform::ITickSource& ticks = environment_.ticks;
  // Tick differences are taken in uint32_t, so they stay right when the counter wraps: from
  // 4294967000 to 200 gives 496.
  const uint32_t startTick = ticks.now();
  environment_.events.post(events::kBeginDownload);

  const std::string workFolder = platform::prepareWorkFolder(record_.downloadUrl, record_.softwareName);
  // With no work folder, only the failure event goes out and the window is left as it is.
  if (workFolder.empty()) {
    environment_.events.post(events::kDownloaderFailed, events::failureLabel(kUnknownResult));
    return;
  }

  DownloadSourceSelection selection(record_, window_, progress_, environment_);
  // An address found on the product page is appended as one more candidate before checkRemotePath
  // chooses.
  if (std::string pageUrl = selection.findPageDownloadUrl(); !pageUrl.empty()) {
    record_.downloadUrls.push_back(pageUrl);
  }
  const std::string chosen = selection.checkRemotePath(record_.downloadUrls);
  const uint32_t selectedTick = ticks.now();
  QLOG << " Speed-Test Totally Take " << millisecondsText(selectedTick - startTick) << " ms";

  const InstallerFiles files = installerFilesIn(workFolder, record_);
  applyResumeRules(files, record_.softwareVersion, record_.md5, record_.md5Extra);
  if (record_.loadSource == File) {
    QLOG << " Configure Load From File, clearAppData Before Download! ";
    removeDownloadedInstaller(files);
  }

  const int result = downloadInstaller(chosen, files);
  const uint32_t downloadedTick = ticks.now();
  const std::string downloadMinutes = events::durationLabel(downloadedTick - selectedTick);
  QLOG << " Download Totally Take " << downloadMinutes << " minutes And Send To Server";
  environment_.events.post(events::kDownloadTime, downloadMinutes);

  if (result != 1) {
    const MessageBoxKind box = boxForDownloadResult(result);
    // A result with no box is reported with the Unknown label and returns without endDisplay, so
    // the progress page stays up.
    const bool known = box != MessageBoxKind::Replace;
    environment_.events.post(events::kDownloaderFailed, events::failureLabel(known ? result : kUnknownResult));
    if (!known) return;  // a result without a row leaves the window as it is
    // A -4 that survived downloadInstaller's retry is also counted by the selection.
    if (result == -4) selection.incrementRequestTooMuchTimes();
    // This blocks until the UI thread has closed the box, so endDisplay's changes come after it.
    window_.showMessageBox(box);
    endDisplay(true);
    return;
  }

  // Every configuration carries the digest of its installer, and nothing runs that does
  // not match it.
  const DigestVerdict digest =
      download_.checkMD5(files.installer, record_.md5, record_.md5Extra, record_.softwareVersion);
  if (!digest.matched()) {
    QLOG << " Digest check of " << files.installer << ": " << toText(digest) << ", not installing";
    environment_.events.post(events::kDownloaderFailed, events::failureLabel(-5));
    window_.showMessageBox(MessageBoxKind::MD5Fail);
    endDisplay(true);
    return;
  }

  environment_.events.post(events::kDownloadSuccess);
  environment_.events.post(events::kBeginInstall);
  InstallerLaunch launch(record_, start_, progress_, environment_);
  if (launch.launchInstaller(files.installer) != InstallerRunResult::Finished) {
    window_.showInstallFailed();
    window_.showMessageBox(MessageBoxKind::InstallRunTimeOut);
    endDisplay(true);
    return;
  }

  // Only a finished installer run gets here. The bar is filled before the product page opens and
  // the window is reset.
  progress_.show(100.0);
  environment_.events.post(events::kInstallFinish);
  openProductPage();
  launch.saveInstallerLanguage();
  endDisplay(false);
  // Install time counts from the end of the download, so it includes the digest check and the
  // installer run.
  const std::string installMinutes = events::durationLabel(ticks.now() - downloadedTick);
  QLOG << " Install Totally Take " << installMinutes << " minutes And Send To Server";
  environment_.events.post(events::kInstallProgramTime, installMinutes);
}

// Only result -4 gets a second try, using the first address that differs from chosen. With urls
// {a, b} and chosen a, b is downloaded to the same installer path and its result is returned. With
// no other address the -4 stands.
int InstallWorker::downloadInstaller(const std::string& chosen, const InstallerFiles& files) {
  download_.expectSize(record_.fileSize);
  int result = download_.SuperDownloadFile(chosen, files.installer, record_.md5, progress_);
  if (result != -4) return result;
  const auto& urls = record_.downloadUrls;
  auto other = std::find_if(urls.begin(), urls.end(), [&](const std::string& url) { return url != chosen; });
  if (other == urls.end()) return result;
  // The task-info file describes the other address's download.
  platform::removeFileIfPresent(files.taskInfo);
  QLOG << " Use New Url: " << *other;
  return download_.SuperDownloadFile(*other, files.installer, record_.md5, progress_);
}

void InstallWorker::openProductPage() {
  if (start_.productPageUrl.empty()) return;
  QLOG << " Open Url: " << start_.productPageUrl;
  environment_.urlOpener.openUrl(start_.productPageUrl);
}

// UM_INSTALL_ENDED is posted last. Through the UiThreadWindow queue, the window shrinks only after
// the page, the timer and the close kind have been set.
void InstallWorker::endDisplay(bool failed) {
  window_.enableControl(controls::kCloseButton, true);
  if (failed) window_.showInstallFailed();
  window_.killTimer(SLIDE_TIMER);
  window_.selectPage(controls::kMainTabLayout, kSettingsPage);
  window_.setClosePromptKind(kCloseQuits);
  window_.postMessage(UM_INSTALL_ENDED);
}

namespace {

// Everything one started installation needs beyond what lives as long as the process;
// owned by the worker's thread.
struct WorkerRun {
  // window and engine are declared before worker, so both exist when worker binds references to
  // them. A null download selects engine.
  WorkerRun(CConfigure& record, IInstallWindow& mainWindow, IUiThread& uiThread,
            InstallFlowEnvironment& environment, InstallStart start, IInstallerDownload* download)
      : window(mainWindow, uiThread),
        engine(environment),
        worker(record, window, std::move(start), environment, download ? *download : engine) {}
  UiThreadWindow window;
  EngineInstallerDownload engine;
  InstallWorker worker;
};

}  // namespace

// The run is moved into the detached thread's lambda and freed on that thread when
// InstallThreadFunc returns. record, mainWindow, uiThread and environment are only referenced and
// must outlive it.
void startInstallThread(CConfigure& record, IInstallWindow& mainWindow, IUiThread& uiThread,
                        InstallFlowEnvironment& environment, InstallStart start,
                        IInstallerDownload* download) {
  auto run = std::make_unique<WorkerRun>(record, mainWindow, uiThread, environment, std::move(start),
                                         download);
  std::thread([run = std::move(run)] { run->worker.InstallThreadFunc(); }).detach();
}

}  // namespace qm
