/*
 * Makes the checks done before installing, each showing its own message box when it fails: whether
 * the product runs, whether there is free space, creating the install folder, and stopping the
 * product's service. When a pending restart-time file operation names the folder, a numbered
 * alternative is used instead. Folder texts go through resolveInstallFolder, which turns
 * backslashes into '/' and appends the product folder name when it is absent. prepareInstallFolder
 * runs checkDiskSpace first and, on success, fixes the folder in the window and turns the window
 * to its progress page.
 */
#include "Common/InstallChecks.h"

#include <algorithm>
#include <vector>

#include "CConfigure.h"
#include "Common/InstallWindow.h"
#include "logging/DiagnosticLog.h"
#include "platform/DiskSpace.h"
#include "platform/Processes.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "reporting/EventSink.h"

namespace qm {

namespace {

std::string withSeparator(const std::string& folder) {
  // Example: "C:/Apps" becomes "C:/Apps/", "C:/Apps/" stays as it is, and an empty folder becomes
  // "/".
  return !folder.empty() && folder.back() == '/' ? folder : folder + "/";
}

// Whether a text of the list (sources and targets alike) names something inside folder.
bool namesFolder(const std::vector<std::string>& operations, const std::string& folder) {
  // Searching for "folder/" means only entries inside the folder count: "C:/App/" is not found in
  // "C:/App 1/x".
  const std::string inside = folder + "/";
  for (const auto& path : operations) {
    if (path.empty()) break;  // the list ends with an empty text
    if (path.find(inside) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

std::string resolveInstallFolder(const std::string& folderText, const std::string& productFolderName) {
  std::string folder = folderText;
  // Separators are unified first, so the name check and the appended '/' agree. Example: "C:\Apps"
  // with the name Tool gives "C:/Apps/Tool"; "C:\Tool\x" stays "C:/Tool/x" because it already
  // holds the name.
  std::replace(folder.begin(), folder.end(), '\\', '/');
  if (folder.find(productFolderName) == std::string::npos) {
    folder = withSeparator(folder) + productFolderName;
  }
  return folder;
}

std::string resolveInstallFolder(const IInstallMainWindow& window) {
  std::string text;
  // When the field is not found, text stays empty and the result is "/" followed by the product
  // folder name.
  window.findControlText(controls::kInstallFilePathEdit, &text);
  return resolveInstallFolder(text, window.productFolderName());
}

std::string productServiceName(int32_t softwareId) {
  // Only these two software ids have a service; every other id gives empty, which
  // stopProductService treats as done.
  switch (softwareId) {
    case 6: return "QuillmarshWinAdService";
    case 105: return "QuillmarshDataRecoveryService";
    default: return {};
  }
}

InstallChecks::InstallChecks(const CConfigure& record, IInstallMainWindow& window,
                             InstallFlowEnvironment& environment)
    : record_(record), window_(window), environment_(environment) {}

bool InstallChecks::AppIsRunning() {
  std::vector<platform::ProcessEntry> processes;
  // An unreadable process list answers false without a message box, the same answer as a running
  // product.
  if (!environment_.processes.snapshot(&processes)) return false;
  // Exact letter case: a differently spelt name is another program.
  const platform::ProcessEntry* running =
      platform::findProcess(processes, record_.processName, platform::NameMatch::ExactCase);
  // No match means the product is not running, so the check passes with true.
  if (running == nullptr) return true;
  QLOG << running->executableName << "," << record_.processName << "ID:" << running->pid;
  window_.showMessageBox(MessageBoxKind::AppExist);
  return false;
}

bool InstallChecks::checkDiskSpace() {
  uint64_t freeBytes = 0;
  // A failed query is handled like too little space and also shows NoEnoughSpace.
  if (environment_.diskSpace.freeBytes(resolveInstallFolder(window_), &freeBytes) &&
      freeBytes > kRequiredFreeBytes) {
    return true;
  }
  window_.showMessageBox(MessageBoxKind::NoEnoughSpace);
  return false;
}

bool InstallChecks::isPendingRename(const std::string& folder) const {
  return namesFolder(pendingFileOperations(), folder);
}

std::vector<std::string> InstallChecks::pendingFileOperations() const {
  std::vector<std::string> operations;
  // Read from the local machine hive as a multi-string list; a failed read gives an empty list, so
  // no folder counts as pending.
  if (!environment_.registry.readMultiString(platform::Hive::LocalMachine, kSessionManagerKey,
                                             kPendingFileRenameOperations, &operations)) {
    return {};
  }
  return operations;
}

bool InstallChecks::prepareInstallFolder() {
  if (!checkDiskSpace()) return false;
  std::string folder = resolveInstallFolder(window_);
  // The folder is created before the pending check, so the chosen folder exists even when a
  // numbered alternative is used afterwards.
  if (!platform::createFolderWithParents(folder)) {
    window_.showMessageBox(MessageBoxKind::PathError);
    return false;
  }
  const std::vector<std::string> pending = pendingFileOperations();
  if (namesFolder(pending, folder)) {
    environment_.events.post(events::kProcessNeedRestartSign);
    // The product's installer creates the alternative folder itself. The list is finite,
    // so some number is free.
    std::string candidate;
    // Example: if pending entries name "C:/A/Tool/x" and "C:/A/Tool 1/y", n reaches 2 and the
    // folder becomes "C:/A/Tool 2".
    for (int n = 1;; ++n) {
      candidate = folder + " " + std::to_string(n);
      if (!namesFolder(pending, candidate)) break;
    }
    folder = candidate;
  }
  // Checked against the record's software name; a folder that already holds it anywhere, numbered
  // suffix included, is kept as it is.
  if (folder.find(record_.softwareName) == std::string::npos) {
    folder = withSeparator(folder) + record_.softwareName;
  }
  // The final folder goes both into the stored install folder and into the path field, so later
  // readers of either see the numbered alternative.
  window_.setInstallFolder(folder);
  window_.setControlText(controls::kInstallFilePathEdit, folder);
  window_.selectPage(controls::kMainTabLayout, kProgressPage);
  window_.selectPage(controls::kPageLayout, kFinishRow);
  window_.enableControl(controls::kCloseButton, true);
  return true;
}

int InstallChecks::stopProductService() {
  std::string service = productServiceName(record_.softwareId);
  // Having nothing to stop counts as success, so products without a service pass straight through.
  if (service.empty()) return platform::kServiceStopDone;
  // The stop uses the flow's serviceStop timings, and its result is returned unchanged.
  return platform::stopService(environment_.services, service, environment_.timings.serviceStop);
}

}  // namespace qm
