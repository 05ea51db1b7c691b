/*
 * Derives where a product's downloaded installer and its two companion files live from the loaded
 * record, and deletes the installer with its task-info file.
 */
#include "Common/InstallerFiles.h"

#include "CConfigure.h"
#include "platform/FileRemoval.h"
#include "platform/Paths.h"

namespace qm {

InstallerFiles installerFilesIn(const std::string& workFolder, const CConfigure& record) {
  InstallerFiles files;
  // Without a loaded record there is no installer, and the bare folder is not one.
  if (record.installerFileName().empty()) return files;
  files.installer = workFolder + record.installerFileName();
  // Both companions are named by suffixing the full installer path, so they sit beside it in the
  // same work folder.
  files.taskInfo = files.installer + platform::kTaskInfoSuffix;
  files.digestMarker = files.installer + platform::kDigestMarkerSuffix;
  return files;
}

InstallerFiles installerFilesOf(const CConfigure& record) {
  // The work folder's name depends on both the download address and the product name.
  return installerFilesIn(
      platform::tempFolder() + platform::workFolderName(record.downloadUrl, record.softwareName) + "/",
      record);
}

void removeDownloadedInstaller(const InstallerFiles& files) {
  platform::removeFileIfPresent(files.installer);
  platform::removeFileIfPresent(files.taskInfo);
}

}  // namespace qm
