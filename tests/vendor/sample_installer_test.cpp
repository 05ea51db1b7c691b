// The Kestrelio installer run as the Setup runs it: silent switches of either dialect, a
// folder, a language and a log; and its refusals on bad folders and bad command lines.
#include <gtest/gtest.h>

#include <filesystem>

#include "InstallerLog.h"
#include "InstallerSwitches.h"
#include "ProductInstallation.h"
#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace {

using namespace qm::testing;
namespace fs = std::filesystem;

// The product file name that the installer writes and records under File= in uninstall.ini.
constexpr const char* kExe = "RedUdireRirev.exe";

// Runs the installer built by this project until it ends; standard output and standard error
// arrive together in the result.
RunResult install(const std::vector<std::string>& args) {
  return run(KESTRELIO_INSTALLER_EXE, args);
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// No file of an unfinished installation may stay behind.
bool hasStagingLeftovers(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    // Any name that starts with a dot counts, which covers staged copies such as
    // ".README.txt.installing"; directory entries never have an empty file name, so front() always
    // has a character to read.
    if (entry.path().filename().string().front() == '.') return true;
  }
  return false;
}

TEST(SampleInstaller, InnoSetupSwitchesInstallTheCarriedProduct) {
  TempFolder tmp;
  const fs::path folder = tmp / "Quillmarsh Kestrelio";
  const fs::path log = tmp / "Quillmarsh Kestrelio_Setup_20210203140509.log";
  // The folder is given with a trailing slash, and InstallLocation is later expected without it,
  // so the installer has to drop the separator.
  const RunResult r = install({"/LANG=de", "/LOG=" + log.string(), "/VERYSILENT", "/SP-",
                               "/DIR=" + folder.string() + "/", "/NORESTART"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // A very silent run must leave standard output and standard error empty.
  EXPECT_TRUE(r.output.empty()) << "a very silent run prints nothing: " << r.output;

  const fs::path exe = folder / kExe;
  ASSERT_TRUE(fs::is_regular_file(exe));
  // The bytes are compared with == instead of EXPECT_EQ, so a failure does not print two binary
  // files.
  EXPECT_TRUE(readFile(exe) == readFile(KESTRELIO_PRODUCT_EXE));
  // Masking with perms::all drops the set-id and sticky bits, so only the rwxr-xr-x bits are
  // compared.
  EXPECT_EQ(fs::status(exe).permissions() & fs::perms::all, static_cast<fs::perms>(0755));
  EXPECT_TRUE(contains(readFile(folder / "README.txt"), "5.0.0.0"));
  const std::string uninstall = readFile(folder / "uninstall.ini");
  EXPECT_TRUE(contains(uninstall, "Language=de\n"));
  EXPECT_TRUE(contains(uninstall, "InstallLocation=" + folder.string() + "\n"));
  EXPECT_TRUE(contains(uninstall, std::string("File=") + kExe + "\n"));
  EXPECT_FALSE(hasStagingLeftovers(folder));

  const std::string text = readFile(log);
  // Each fragment stands for one step of the run; the date in the log's name is plain text to the
  // installer.
  for (const char* step : {"Command line: /LANG=de", "Language: de", "Created folder: ",
                           "Writing RedUdireRirev.exe", "Installed ", "Installation succeeded"}) {
    EXPECT_TRUE(contains(text, step)) << step << "\n" << text;
  }
}

TEST(SampleInstaller, NsisSwitchesInstallToo) {
  TempFolder tmp;
  const fs::path folder = tmp / "nsis dir";
  // The numeric language identifier 1041 has to end up as the code "ja" in uninstall.ini.
  const RunResult r = install({"/S", "/LANG=1041", "/D=" + folder.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(fs::is_regular_file(folder / kExe));
  EXPECT_TRUE(contains(readFile(folder / "uninstall.ini"), "Language=ja\n"));
}

TEST(SampleInstaller, InstalledProductRunsFromItsFolder) {
  TempFolder tmp;
  const fs::path folder = tmp / "app";
  // The trailing slash is needed so that the product lands directly in "app".
  ASSERT_EQ(install({"/VERYSILENT", "/DIR=" + folder.string() + "/"}).exitCode, 0);

  const RunResult version = run((folder / kExe).string(), {"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output, "Kestrelio 5.0.0.0\n");

  // The third argument sets the working directory; the product writes its marker file there.
  const RunResult started = run((folder / kExe).string(), {}, folder.string());
  EXPECT_EQ(started.exitCode, 0);
  EXPECT_TRUE(contains(started.output, "Kestrelio 5.0.0.0 started"));
  const std::string marker = readFile(folder / "kestrelio-started.txt");
  // The product reports its resolved working directory, while the temporary path may pass through
  // a link, so the expected text uses the canonical path.
  EXPECT_TRUE(contains(marker, "cwd=" + fs::canonical(folder).string() + "\n")) << marker;
}

TEST(SampleInstaller, ReinstallReplacesAnEarlierInstallation) {
  TempFolder tmp;
  const fs::path folder = tmp / "app";
  fs::create_directories(folder);
  writeFile(folder / kExe, "old product");
  writeFile(folder / "user-notes.txt", "keep me");
  // An existing product file and an unrelated user file sit in the folder before the installer
  // runs; only the product file may be replaced.
  const RunResult r = install({"/VERYSILENT", "/LANG=fr", "/DIR=" + folder.string() + "/"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(readFile(folder / kExe) == readFile(KESTRELIO_PRODUCT_EXE));
  EXPECT_EQ(readFile(folder / "user-notes.txt"), "keep me");
  EXPECT_FALSE(hasStagingLeftovers(folder));
}

TEST(SampleInstaller, BadFolderFailsWithALogLine) {
  TempFolder tmp;
  writeFile(tmp / "in-the-way", "a file");
  const struct {
    fs::path folder;
    const char* logText;
  } cases[] = {
      {tmp / "in-the-way", "a file is in the way"},
      {tmp / "in-the-way" / "below", "cannot create the installation folder"},
  };
  for (const auto& c : cases) {
    const fs::path log = tmp / "setup.log";
    const RunResult r = install({"/VERYSILENT", "/DIR=" + c.folder.string() + "/",
                                 "/LOG=" + log.string()});
    EXPECT_EQ(r.exitCode, kestrelio::kExitInstallFailed) << c.folder;
    const std::string text = readFile(log);
    EXPECT_TRUE(contains(text, c.logText)) << text;
    // Both failures end with the same exit line, whatever the cause.
    EXPECT_TRUE(contains(text, "Setup failed, exit code 4")) << text;
  }
  // A failed installation must not touch the file that was in its way.
  EXPECT_EQ(readFile(tmp / "in-the-way"), "a file");
}

TEST(SampleInstaller, BadCommandLinesInstallNothing) {
  TempFolder tmp;
  const fs::path folder = tmp / "app";
  const fs::path log = tmp / "setup.log";
  // Each command line is refused for one reason: an unknown switch, a relative folder, an empty
  // folder, two folder switches of different dialects, and a lower-case /s.
  const std::vector<std::vector<std::string>> bad{
      {"/VERYSILENT", "/BOGUS", "/DIR=" + folder.string()},
      {"/VERYSILENT", "/DIR=relative/app/"},
      {"/VERYSILENT", "/DIR="},
      {"/S", "/D=" + folder.string(), "/DIR=" + (tmp / "other").string()},
      {"/s", "/D=" + folder.string()},  // NSIS switches are case-sensitive
  };
  for (const auto& args : bad) {
    std::vector<std::string> withLog = args;
    // The same log path is used for every case, so each run has to write its own "Error: " line to
    // it.
    withLog.push_back("/LOG=" + log.string());
    const RunResult r = install(withLog);
    // args[1] labels the case; every entry has at least two arguments.
    EXPECT_EQ(r.exitCode, kestrelio::kExitBadCommandLine) << args[1];
    EXPECT_TRUE(contains(readFile(log), "Error: ")) << args[1];
    // A refused command line must not create the folder, not even partly.
    EXPECT_FALSE(fs::exists(folder)) << args[1];
  }
}

TEST(InstallerSwitches, ReadsBothDialectsInAnyOrder) {
  const struct {
    std::vector<std::string> args;
    bool silent;
    std::string folder, language, logPath;
  } cases[] = {
      {{"/VERYSILENT", "/SP-", "/NORESTART", "/DIR=/opt/K/", "/LANG=zhtw", "/LOG=/tmp/a b.log"},
       true, "/opt/K", "zhtw", "/tmp/a b.log"},
      {{"/log=/tmp/x.log", "/lang=de", "/dir=\"/opt/Q K/\"", "/verysilent"},
       true, "/opt/Q K", "de", "/tmp/x.log"},
      {{"/D=/opt/with space", "/S"}, true, "/opt/with space", "", ""},
      {{"/DIR=/"}, false, "/", "", ""},
      {{}, false, "", "", ""},
  };
  for (const auto& c : cases) {
    const auto parsed = kestrelio::parseInstallerSwitches(c.args);
    ASSERT_TRUE(parsed.switches) << parsed.error;
    EXPECT_EQ(parsed.switches->silent, c.silent);
    EXPECT_EQ(parsed.switches->folder, c.folder);
    EXPECT_EQ(parsed.switches->languageCode, c.language);
    EXPECT_EQ(parsed.switches->logPath, c.logPath);
  }
}

TEST(InstallerSwitches, LanguagesByCodeOrIdentifier) {
  // Codes are lower-cased, numeric identifiers are looked up, and unknown or empty input falls
  // back to "en".
  const std::pair<const char*, const char*> cases[] = {
      {"en", "en"}, {"DE", "de"}, {"zhcn", "zhcn"}, {"1028", "zhcn"}, {"32772", "zhtw"},
      {"1049", "ru"}, {"xx", "en"}, {"", "en"}};
  for (const auto& [code, expected] : cases) {
    EXPECT_EQ(kestrelio::normaliseLanguage(code), expected) << code;
  }
}

TEST(ProductInstallation, AFailedWriteLeavesTheEarlierInstallationAsItWas) {
  TempFolder tmp;
  const fs::path folder = tmp / "app";
  fs::create_directories(folder);
  writeFile(folder / kExe, "old product");
  // Something the installer cannot write over stands where the README is staged.
  fs::create_directories(folder / ".README.txt.installing");
  kestrelio::InstallerLog log(false);
  ASSERT_TRUE(log.open((tmp / "log.txt").string()));
  const bool ok =
      kestrelio::installProduct({folder.string(), "en", std::string_view("new product")}, log);
  EXPECT_FALSE(ok);
  EXPECT_EQ(readFile(folder / kExe), "old product");
  // After a failure the staged copy of the product must be gone as well, not only the earlier file
  // left unchanged.
  EXPECT_FALSE(fs::exists(folder / ".RedUdireRirev.exe.installing"));
  EXPECT_FALSE(fs::exists(folder / "README.txt"));
  EXPECT_TRUE(contains(readFile(tmp / "log.txt"), "Error: cannot write"));
}

}  // namespace
