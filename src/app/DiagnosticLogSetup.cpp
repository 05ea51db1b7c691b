/*
 * Builds the log path from the record's download URL, software name and installer file name inside
 * the prepared work folder, and redirects the diagnostic log there.
 */
#include "DiagnosticLogSetup.h"

#include "CConfigure.h"
#include "logging/DiagnosticLog.h"
#include "platform/Paths.h"

namespace qm {

std::string configureDiagnosticLog(const CConfigure& record) {
  if (!record.isLoaded()) return {};
  std::string downloadFolder = platform::prepareWorkFolder(record.downloadUrl, record.softwareName);
  if (downloadFolder.empty()) return {};
  // prepareWorkFolder ends the folder with its separator.
  std::string logPath =
      downloadFolder + record.installerFileName() + platform::kDiagnosticLogSuffix;
  logging::configureDiagnosticLogFile(logPath);
  return logPath;
}

}  // namespace qm
