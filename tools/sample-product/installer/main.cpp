// kestrelio_setup.exe: installs Kestrelio silently into the folder and language the
// command line names and writes a step-by-step log where /LOG= points.
#include <iostream>
#include <string>
#include <vector>

#include "InstallerLog.h"
#include "InstallerSwitches.h"
#include "ProductInstallation.h"
#include "ProductPayload.h"
#include "platform/Paths.h"

namespace {

constexpr const char* kDefaultLogName = "Kestrelio_Setup.log";

std::string joined(const std::vector<std::string>& args) {
  std::string text;
  for (const std::string& arg : args) text += (text.empty() ? "" : " ") + arg;
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kestrelio;
  const std::vector<std::string> args(argv + 1, argv + argc);
  const SwitchParseResult parsed = parseInstallerSwitches(args);
  if (!parsed.switches) {
    std::cerr << "kestrelio_setup: " << parsed.error << "\n";
    // A log was still asked for: the reason belongs there too, or a silent caller sees
    // nothing at all.
    InstallerLog log(false);
    if (!parsed.logPath.empty() && log.open(parsed.logPath)) {
      log.line("Command line: " + joined(args));
      log.line("Error: " + parsed.error);
      log.line("Setup failed, exit code " + std::to_string(kExitBadCommandLine));
    }
    return kExitBadCommandLine;
  }
  const InstallerSwitches& sw = *parsed.switches;

  InstallerLog log(!sw.silent);
  if (sw.log) {
    const std::string path = sw.logPath.empty()
                                 ? qm::platform::tempFolder() + kDefaultLogName
                                 : sw.logPath;
    if (!log.open(path)) std::cerr << "kestrelio_setup: cannot write the log " << path << "\n";
  }
  log.line(std::string("Setup of ") + kProductName + " " + KESTRELIO_VERSION);
  log.line("Command line: " + joined(args));

  bool known = false;
  const std::string language = normaliseLanguage(sw.languageCode, &known);
  if (!sw.languageCode.empty() && !known) {
    log.line("Unknown language \"" + sw.languageCode + "\", using " + language);
  }
  InstallRequest request;
  request.folder = sw.folder.empty()
                       ? qm::platform::programFilesFolder() + "/" + kProductName
                       : sw.folder;
  request.languageCode = language;
  request.productImage = productPayload();

  if (!installProduct(request, log)) {
    log.line("Setup failed, exit code " + std::to_string(kExitInstallFailed));
    return kExitInstallFailed;
  }
  log.line("Installation succeeded, exit code " + std::to_string(kExitSuccess));
  return kExitSuccess;
}
