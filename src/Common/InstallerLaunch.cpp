/*
 * Builds the product installer's silent command, runs it and polls it until it exits or a pass
 * limit is reached, raising the progress bar meanwhile, and writes the chosen language where the
 * product reads it. InstallerLaunch keeps only references, so the record, start, progress and
 * environment must outlive it. launchInstaller posts the failure event itself before returning, so
 * callers only branch on the result.
 */
#include "Common/InstallerLaunch.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <thread>

#include "CConfigure.h"
#include "Common/InstallWindow.h"
#include "Common/Languages.h"
#include "logging/DiagnosticLog.h"
#include "platform/ProcessLaunch.h"
#include "reporting/EventSink.h"

namespace qm {

namespace {

// These two keys are only probed for existence; the written key uses the spellings in
// installerLanguageRecord, which differ only in case, and the Windows registry ignores case.
constexpr const char* kWow64UninstallParent =
    "SoftWare\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr const char* kUninstallParent = "SoftWare\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// %.2d zero-pads to at least two digits, so 3 gives "03"; larger values keep all their digits.
std::string twoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2d", value);
  return text;
}

// The downloaded file keeps the mode it was created with; the installer must be runnable.
bool makeExecutable(const std::string& path) {
  // The error_code overload reports failure through ec instead of throwing, and owner_exec is
  // added to the existing mode.
  std::error_code ec;
  std::filesystem::permissions(path, std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add, ec);
  return !ec;
}

}  // namespace

LocalTime LocalTime::now() {
  std::time_t seconds = std::time(nullptr);
  std::tm parts{};
  // localtime_r fills the caller's own struct, not a shared static one. tm counts years from 1900
  // and months from 0, hence the offsets.
  localtime_r(&seconds, &parts);
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
          parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

// The zero-padded fields give a fixed-width stamp: month 3 prints as 03 and year 987 as 0987, so
// the names sort by time.
std::string installerLogFileName(const std::string& softwareName, const LocalTime& time) {
  char year[16];
  std::snprintf(year, sizeof year, "%.4d", time.year);
  return softwareName + "_Setup_" + year + twoDigits(time.month) + twoDigits(time.day) +
         twoDigits(time.hour) + twoDigits(time.minute) + twoDigits(time.second) + ".log";
}

InstallerCommand installerCommand(bool isInnoSetup, const std::string& installFolder,
                                  const std::string& languageCode, const std::string& logPath) {
  InstallerCommand command;
  const std::string folder = installFolder + "/";
  if (isInnoSetup) {
    command.arguments = {"/VERYSILENT", "/SP-", "/NORESTART", "/DIR=" + folder,
                         "/LANG=" + languageCode};
    // The quotes appear only in this logged line. The real arguments go one per element, so paths
    // with blanks need no quoting.
    command.displayLine =
        " /VERYSILENT /SP- /NORESTART /DIR=\"" + folder + "\" /LANG=" + languageCode;
    if (!logPath.empty()) {
      command.arguments.push_back("/LOG=" + logPath);
      command.displayLine += " /LOG=\"" + logPath + "\"";
    }
  } else {
    // NSIS gets neither a language nor a log switch, so languageCode and logPath are unused here.
    command.arguments = {"/S", "/NORESTART", "/D=" + folder};
    command.displayLine = " /S /NORESTART /D=" + folder;
  }
  return command;
}

bool installerLanguageRecord(const platform::RegistryStore& registry, int32_t downloaderId,
                             int32_t languageIndex, bool isInnoSetup,
                             const std::string& softwareName, LanguageRecord* record) {
  // Some downloader ids keep the language in a fixed per-user key rather than in the uninstall
  // entry. 104 records only Chinese (index 2) or English.
  if (downloaderId == 104) {
    *record = {platform::Hive::CurrentUser, "Software\\Bramblecot\\Framewright", "kCurrentLanguage",
               languageIndex == 2 ? "Chinese" : "English"};
    return true;
  }
  if (downloaderId == 113 || downloaderId == 114 || downloaderId == 115) {
    *record = {platform::Hive::CurrentUser, "Software\\Quillmarsh\\Pivvora", "Lang",
               languageOrEnglish(languageIndex).localeCode};
    return true;
  }
  std::string parent;
  // The WOW64 parent wins when both exist. With neither, nothing is filled in and the caller gets
  // false.
  if (registry.keyExists(platform::Hive::LocalMachine, kWow64UninstallParent)) {
    parent = "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
  } else if (registry.keyExists(platform::Hive::LocalMachine, kUninstallParent)) {
    parent = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
  } else {
    return false;
  }
  // Inno Setup's uninstall entry is the name in braces followed by _is1; NSIS's is the bare name.
  if (isInnoSetup) {
    *record = {platform::Hive::LocalMachine, parent + "{" + softwareName + "}_is1",
               "Inno Setup: Language", languageOrEnglish(languageIndex).installerCode};
  } else {
    *record = {platform::Hive::LocalMachine, parent + softwareName, "NSIS:Language",
               languageOrEnglish(languageIndex).nsisLanguageId};
  }
  return true;
}

InstallerLaunch::InstallerLaunch(const CConfigure& record, const InstallStart& start,
                                 InstallProgress& progress, InstallFlowEnvironment& environment)
    : record_(record), start_(start), progress_(progress), environment_(environment) {}

InstallerRunResult InstallerLaunch::launchInstaller(const std::string& installerPath) {
  // The log goes beside the installer, in the private work folder: a predictable name in
  // the shared temporary folder could be a link someone planted, and the installer may
  // run as root.
  const std::string logPath = std::filesystem::path(installerPath).parent_path().string() + "/" +
                              installerLogFileName(record_.softwareName, LocalTime::now());
  const InstallerCommand command =
      installerCommand(environment_.isInnoSetup, start_.installFolder,
                       languageOrEnglish(start_.languageIndex).installerCode, logPath);
  QLOG << " [Download File Path]: " << installerPath;
  QLOG << " [Start Install CmdLine]: " << command.displayLine;

  makeExecutable(installerPath);
  platform::LaunchRequest request;
  request.program = installerPath;
  request.arguments = command.arguments;
  int error = 0;
  // A null process means the start failed, and error holds the launcher's code for the log.
  std::unique_ptr<platform::IRunningProcess> installer = environment_.launcher.start(request, &error);
  if (!installer) {
    // Waiting the full time for a program that never started would only delay the same
    // failure by eight minutes.
    QLOG << " Cmd Start failed, ErrorCode: " << error;
    return reportFailure();
  }

  const InstallFlowTimings& timings = environment_.timings;
  // The limit is tested after a wait and before the increment. With installerWaitPasses at N, the
  // installer therefore gets N + 2 wait slices and N + 1 pauses before TimedOut.
  int waits = 0;
  float creep = 0.0f;
  for (;;) {
    if (installer->waitFor(timings.installerWaitSlice) == platform::WaitOutcome::Exited) {
      QLOG << " Cmd Finished, nWaitSeconds: " << waits;
      // A process that exited without a readable code counts as -1, a failure.
      int exitCode = installer->exitCode().value_or(-1);
      if (exitCode == 0) return InstallerRunResult::Finished;
      // An installer that reports a failure has not installed the product.
      QLOG << " Cmd Failed, ExitCode: " << exitCode;
      return reportFailure();
    }
    // This posts the event directly because the result is TimedOut, not Failed. The process is not
    // stopped.
    if (waits > timings.installerWaitPasses) {
      QLOG << " Cmd nWaitSeconds timed out: " << waits;
      environment_.events.post(events::kInstallFailed);
      return InstallerRunResult::TimedOut;
    }
    // creep rises by 1 per pass up to 9, then closes a tenth of the gap to 10 each pass (9.1,
    // 9.19, 9.271). The bar thus shows 91 to 99 and then approaches 100 without reaching it.
    creep = creep >= 9.0f ? creep + (10.0f - creep) / 10.0f : creep + 1.0f;
    // Added in double precision: in float the sum would round up to 100 near the end.
    progress_.show(90.0 + creep);
    std::this_thread::sleep_for(timings.installerPause);
    ++waits;
  }
}

InstallerRunResult InstallerLaunch::reportFailure() {
  environment_.events.post(events::kInstallFailed);
  return InstallerRunResult::Failed;
}

// Returns false both when no uninstall parent exists and when the registry write fails.
bool InstallerLaunch::saveInstallerLanguage() {
  LanguageRecord target;
  if (!installerLanguageRecord(environment_.registry, record_.downloaderId, start_.languageIndex,
                               environment_.isInnoSetup, record_.softwareName, &target)) {
    return false;
  }
  return environment_.registry.writeString(target.hive, target.key, target.valueName, target.data);
}

}  // namespace qm
