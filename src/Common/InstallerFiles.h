// The downloaded installer and its companions in the product's work folder: the
// task-info file that lets the download resume and the digest marker left by the digest
// check.
#pragma once

#include <string>

namespace qm {

class CConfigure;

struct InstallerFiles {
  std::string installer;
  std::string taskInfo;
  std::string digestMarker;
};

// The files inside workFolder (which ends with '/'); all empty when the record is not
// loaded.
InstallerFiles installerFilesIn(const std::string& workFolder, const CConfigure& record);
// The files in the record's work folder under the temporary folder, which is not created.
InstallerFiles installerFilesOf(const CConfigure& record);

// What clearAppData does: deletes the installer and its task-info file; missing files are
// no error. The digest marker stays for the next run's resume check.
void removeDownloadedInstaller(const InstallerFiles& files);

}  // namespace qm
