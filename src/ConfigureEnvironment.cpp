/*
 * Supplies the real machine's defaults for the product record: the architecture check, a web-log
 * factory and the temporary folder. The hosts come from the member initializer that reads the
 * build settings.
 */
#include "ConfigureEnvironment.h"

#include "platform/Paths.h"
#include "platform/SystemArch.h"
#include "qm/settings.h"
#include "reporting/IWebLog.h"

namespace qm {

BuiltInInstallerHosts BuiltInInstallerHosts::fromSettings() {
  return {settings::kMirrorHost, settings::kDownloadHostMain, settings::kDownloadHostSecond,
          settings::kDownloadHostOther};
}

ConfigureEnvironment ConfigureEnvironment::defaults() {
  ConfigureEnvironment environment;
  // The function itself is stored, not its result, so the architecture is checked each time it is
  // called.
  environment.isWow64 = platform::isWow64;
  // Each call makes a new web-log object owned by the caller.
  environment.makeWebLog = [] { return std::unique_ptr<IWebLog>(CreateExportObj()); };
  environment.traceFolder = platform::tempFolder();
  return environment;
}

}  // namespace qm
