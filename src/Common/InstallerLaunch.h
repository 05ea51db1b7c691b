// Running the product's own installer silently into the chosen folder and language, with
// its own log in the temporary folder, and recording the chosen language for the product
// afterwards. Runs on the install worker's thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Common/InstallFlowEnvironment.h"
#include "platform/Registry.h"

namespace qm {

class CConfigure;
class InstallProgress;
struct InstallStart;

enum class InstallerRunResult {
  Finished,  // ended in time with exit code 0
  TimedOut,  // still running at the time limit; it is left running
  Failed,    // could not be started, or ended with a failure code
};

struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  static LocalTime now();
};

// "<softwareName>_Setup_YYYYMMDDhhmmss.log".
std::string installerLogFileName(const std::string& softwareName, const LocalTime& time);

// The switches, one argument each, and the line that shows them joined as a command
// line (a blank before each, quotes around the paths) for the diagnostic log.
struct InstallerCommand {
  std::vector<std::string> arguments;
  std::string displayLine;
};

// Inno Setup: /VERYSILENT /SP- /NORESTART /DIR=<folder>/ /LANG=<code> [/LOG=<logPath>]
// (no /LOG when logPath is empty). NSIS: /S /NORESTART /D=<folder>/.
InstallerCommand installerCommand(bool isInnoSetup, const std::string& installFolder,
                                  const std::string& languageCode, const std::string& logPath);

// Where the chosen language is recorded for the product, by its downloaderId.
struct LanguageRecord {
  platform::Hive hive = platform::Hive::LocalMachine;
  std::string key;
  std::string valueName;
  std::string data;
};

// False when the product's uninstall key has no parent to live under (nothing is then
// written).
bool installerLanguageRecord(const platform::RegistryStore& registry, int32_t downloaderId,
                             int32_t languageIndex, bool isInnoSetup,
                             const std::string& softwareName, LanguageRecord* record);

class InstallerLaunch {
 public:
  InstallerLaunch(const CConfigure& record, const InstallStart& start, InstallProgress& progress,
                  InstallFlowEnvironment& environment);

  // Starts the installer and waits for it, showing the progress creep from 90 towards
  // 100. Posts "InstallFailed" itself when the answer is not Finished.
  InstallerRunResult launchInstaller(const std::string& installerPath);
  // Records the chosen language where the product looks for it; false when nothing
  // could be written.
  bool saveInstallerLanguage();

 private:
  InstallerRunResult reportFailure();

  const CConfigure& record_;
  const InstallStart& start_;
  InstallProgress& progress_;
  InstallFlowEnvironment& environment_;
};

}  // namespace qm
