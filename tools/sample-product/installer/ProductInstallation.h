// Putting Kestrelio into its folder. All files are first written beside their final names
// and only renamed into place once every one of them was written, so a failure (full
// disk, unwritable folder) leaves an earlier installation as it was.
#pragma once

#include <string>
#include <string_view>

#include "InstallerLog.h"

namespace kestrelio {

// Exit codes of the installer, the ones Inno Setup installers use for the same outcomes.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitBadCommandLine = 1;
inline constexpr int kExitInstallFailed = 4;

inline constexpr const char* kProductName = "Quillmarsh Kestrelio";
inline constexpr const char* kReadmeName = "README.txt";
inline constexpr const char* kUninstallInfoName = "uninstall.ini";

struct InstallRequest {
  std::string folder;            // absolute
  std::string languageCode;      // an installer code ("en", "de", ...)
  std::string_view productImage; // the bytes of the product's executable
};

// Installs and logs every step; false (with the reason logged) when nothing was installed.
bool installProduct(const InstallRequest& request, InstallerLog& log);

}  // namespace kestrelio
