// The checks made when the user presses Install, before the worker starts: the product is
// not running, the installation folder's filesystem has room, the folder can be created and
// is not waiting for a restart, and the product's background service is stopped. They run
// on the UI thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Common/InstallFlowEnvironment.h"

namespace qm {

class CConfigure;
class IInstallMainWindow;

// More than this many free bytes are needed; exactly 300 MiB is not enough.
inline constexpr uint64_t kRequiredFreeBytes = 314572800;

// Where pending file operations (those that wait for a restart) are listed.
inline constexpr const char* kSessionManagerKey =
    "SYSTEM\\CurrentControlSet\\Control\\Session Manager";
inline constexpr const char* kPendingFileRenameOperations = "PendingFileRenameOperations";

// The installation folder for the text of the folder field: backslashes become '/', and
// the product's folder name is appended unless the text already holds it somewhere
// (case-sensitive; an empty name counts as held).
std::string resolveInstallFolder(const std::string& folderText, const std::string& productFolderName);
// The same, from the window's folder field and productFolderName.
std::string resolveInstallFolder(const IInstallMainWindow& window);

// The product's background service by its softwareId; empty when it has none.
std::string productServiceName(int32_t softwareId);

class InstallChecks {
 public:
  InstallChecks(const CConfigure& record, IInstallMainWindow& window, InstallFlowEnvironment& environment);

  // True when no process of the product's executable runs (so the installation may go
  // on). A running product raises AppExist; an unreadable process list answers false.
  bool AppIsRunning();
  // True when there are more than 300 MiB free where the installation folder goes; else
  // NoEnoughSpace.
  bool checkDiskSpace();
  // True when a pending file operation names a file inside folder.
  bool isPendingRename(const std::string& folder) const;
  // Creates the installation folder (a numbered alternative when the chosen one waits for
  // a restart), fixes it in the window and turns the window to the progress page.
  bool prepareInstallFolder();
  // 0 when there was nothing to stop or the service stopped; 1 to 4 for the failure kinds
  // of platform::stopService.
  int stopProductService();

 private:
  // The pending file operations; empty when the list cannot be read.
  std::vector<std::string> pendingFileOperations() const;

  const CConfigure& record_;
  IInstallMainWindow& window_;
  InstallFlowEnvironment& environment_;
};

}  // namespace qm
