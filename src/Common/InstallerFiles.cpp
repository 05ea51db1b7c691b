#include "Common/InstallerFiles.h"

#include <filesystem>

#include "CConfigure.h"
#include "platform/Paths.h"

namespace qm {

InstallerFiles installerFilesIn(const std::string& workFolder, const CConfigure& record) {
  InstallerFiles files;
  // Without a loaded record there is no installer, and the bare folder is not one.
  if (record.installerFileName().empty()) return files;
  files.installer = workFolder + record.installerFileName();
  files.taskInfo = files.installer + platform::kTaskInfoSuffix;
  files.digestMarker = files.installer + platform::kDigestMarkerSuffix;
  return files;
}

InstallerFiles installerFilesOf(const CConfigure& record) {
  return installerFilesIn(
      platform::tempFolder() + platform::workFolderName(record.downloadUrl, record.softwareName) + "/",
      record);
}

void removeDownloadedInstaller(const InstallerFiles& files) {
  std::error_code ec;
  if (!files.installer.empty()) std::filesystem::remove(files.installer, ec);
  if (!files.taskInfo.empty()) std::filesystem::remove(files.taskInfo, ec);
}

}  // namespace qm
