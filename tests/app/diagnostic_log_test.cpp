/*
 * Tests the error log's timestamp and path, its writing only into an existing Logs folder, and the
 * diagnostic log that configureDiagnosticLog opens in the work folder under TMPDIR, including a
 * work folder prepared by someone else.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "CConfigure.h"
#include "logging/DiagnosticLog.h"
#include "app/DiagnosticLogSetup.h"
#include "platform/Paths.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using qm::testing::readFile;

TEST(ErrorLogTest, TimestampHasNoLeadingZeros) {
  EXPECT_EQ(qm::logging::errorLogTimestamp(2021, 3, 5, 9, 7, 3), "[2021/3/5-9:7:3] ");
  EXPECT_EQ(qm::logging::errorLogTimestamp(2026, 12, 15, 23, 59, 10), "[2026/12/15-23:59:10] ");
}

TEST(ErrorLogTest, PathIsTheLogsFolderBesideTheExecutable) {
  // The file name is just ".log", in a Logs folder beside the given executable.
  EXPECT_EQ(qm::logging::errorLogPathFor("/opt/q/setup"), "/opt/q/Logs/.log");
}

TEST(ErrorLogTest, EntriesGoToLogsOnlyWhenTheFolderExists) {
  fs::path logs = fs::path(qm::platform::executablePath()).parent_path() / "Logs";
  // Cleared first so that a folder left by an earlier run cannot hide the rule.
  fs::remove_all(logs);
  qm::logging::writeErrorLog("lost %d\n", 1);
  EXPECT_FALSE(fs::exists(logs)) << "the folder is never created";

  fs::create_directory(logs);
  qm::logging::writeErrorLog("Failed to perform request [%d]\n", 7);
  qm::logging::writeErrorLog("second\n");
  std::string text = readFile(logs / ".log");
  fs::remove_all(logs);
  // regex_match must cover the whole text, so the earlier "lost" entry must be absent and the two
  // entries in order.
  EXPECT_TRUE(std::regex_match(text, std::regex(
      R"(\[\d{4}/\d{1,2}/\d{1,2}-\d{1,2}:\d{1,2}:\d{1,2}\] Failed to perform request \[7\]\n)"
      R"(\[[^\]]+\] second\n)")))
      << text;
}

TEST(DiagnosticLogSetupTest, AnUnloadedRecordLeavesNoLogInTheWorkFolder) {
  qm::testing::TempFolder tmp;
  // The work folder follows TMPDIR, so the test keeps it inside its own temporary folder.
  setenv("TMPDIR", tmp.path().c_str(), 1);
  qm::ConfigureEnvironment environment;
  qm::CConfigure record(32, 1033, 101, environment);
  record.downloadUrl = "http://h/kestrelio_setup.exe";
  record.softwareName = "K";
  // A record that is not loaded yields an empty path and creates nothing.
  EXPECT_EQ(qm::configureDiagnosticLog(record), "");
  EXPECT_TRUE(fs::is_empty(tmp.path()));

  record.loadState = qm::Loaded;
  record.softwareVersion = "5.0.0.0";
  std::string path = qm::configureDiagnosticLog(record);
  // Canonical TMPDIR, then a folder named after the installer file without ".exe", then the
  // installer name plus ".log".
  EXPECT_EQ(path, fs::canonical(tmp.path()).string() + "/kestrelio_setup/kestrelio_setup5.0.0.0.exe.log");
  QLOG << " a line";
  EXPECT_NE(readFile(path).find("--[Thread]("), std::string::npos);
  unsetenv("TMPDIR");
}

TEST(DiagnosticLogSetupTest, ALinkPlantedInAForeignWorkFolderIsNotWrittenThrough) {
  qm::testing::TempFolder tmp;
  setenv("TMPDIR", tmp.path().c_str(), 1);
  // Someone else prepared the work folder, open to all, with the log's name linked to a
  // file of the user's.
  fs::path planted = tmp / "kestrelio_setup";
  fs::create_directory(planted);
  // The planted folder is writable by everyone, as a foreign one would be.
  fs::permissions(planted, fs::perms::all);
  qm::testing::writeFile(tmp / "victim", "precious\n");
  fs::create_symlink(tmp / "victim", planted / "kestrelio_setup5.0.0.0.exe.log");

  qm::ConfigureEnvironment environment;
  qm::CConfigure record(32, 1033, 101, environment);
  record.downloadUrl = "http://h/kestrelio_setup.exe";
  record.softwareVersion = "5.0.0.0";
  record.loadState = qm::Loaded;
  std::string path = qm::configureDiagnosticLog(record);
  QLOG << " a line";
  unsetenv("TMPDIR");

  // The linked file keeps its text, so nothing was written through the link.
  EXPECT_EQ(readFile(tmp / "victim"), "precious\n");
  // The log must lie in another folder whose name only starts with "kestrelio_setup.", not in the
  // planted one, and still receive the line.
  EXPECT_EQ(path.rfind((fs::canonical(tmp.path()) / "kestrelio_setup.").string(), 0), 0u) << path;
  EXPECT_NE(readFile(path).find(" a line"), std::string::npos);
}
