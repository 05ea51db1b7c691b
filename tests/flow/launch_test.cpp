/*
 * Tests how the product's installer is started. It covers the argument list and the display line
 * for the Inno and NSIS forms, the log name, and where the installer language is recorded. It also
 * runs a real sample installer and a scripted process. The fixture gives the window the folder the
 * checks would have fixed, and launch() takes a new InstallStart from the window each time, so
 * window changes made before the call are seen. Results are read from the fake registry, the
 * window's recorded progress and the posted events.
 */
#include <gtest/gtest.h>

#include <regex>

#include "Common/InstallerLaunch.h"
#include "FlowTestSupport.h"

namespace qm::test {
namespace {

TEST(InstallerCommandTest, InnoSwitchesAreSeparateArgumentsAndShownJoined) {
  InstallerCommand command =
      installerCommand(true, "/opt/Quillmarsh Kestrelio", "zhtw", "/tmp/Q_Setup_20210203140509.log");
  // Each switch is its own argument, with paths unquoted and the folder given a trailing '/'. The
  // display line puts a space before each switch and quotes the folder and the log path.
  EXPECT_EQ(command.arguments,
            (std::vector<std::string>{"/VERYSILENT", "/SP-", "/NORESTART", "/DIR=/opt/Quillmarsh Kestrelio/",
                                      "/LANG=zhtw", "/LOG=/tmp/Q_Setup_20210203140509.log"}));
  EXPECT_EQ(command.displayLine,
            " /VERYSILENT /SP- /NORESTART /DIR=\"/opt/Quillmarsh Kestrelio/\" /LANG=zhtw"
            " /LOG=\"/tmp/Q_Setup_20210203140509.log\"");

  // Without a log path there is no /LOG switch.
  EXPECT_EQ(installerCommand(true, "/opt/P", "en", "").arguments.size(), 5u);

  // The NSIS form drops the language and the log, and uses /D without quotes.
  InstallerCommand nsis = installerCommand(false, "/opt/P", "en", "/tmp/x.log");
  EXPECT_EQ(nsis.arguments, (std::vector<std::string>{"/S", "/NORESTART", "/D=/opt/P/"}));
  EXPECT_EQ(nsis.displayLine, " /S /NORESTART /D=/opt/P/");
}

TEST(InstallerCommandTest, LogFileNameCarriesProductAndLocalTime) {
  // Each time field is zero-padded and written in year, month, day, hour, minute, second order, so
  // month 2 becomes "02" and second 9 becomes "09".
  EXPECT_EQ(installerLogFileName("Quillmarsh Kestrelio", {2021, 2, 3, 14, 5, 9}),
            "Quillmarsh Kestrelio_Setup_20210203140509.log");
}

class InstallerLaunchTest : public ::testing::Test, public FlowFixture {
 protected:
  void SetUp() override {
    record = makeRecord("http://127.0.0.1:1/downloads/extra/kestrelio_setup.exe");
    // The folder the checks fix for the folder text ".../Apps".
    window.folder = (root / "Apps" / "Quillmarsh Kestrelio").string();
  }
  // A launch with what the window holds now.
  InstallerLaunch launch() {
    // Taken anew on each call, so the window.language set for a case is in effect.
    start = takeInstallStart(window);
    return InstallerLaunch(*record, start, progress, environment);
  }
  std::string readValue(platform::Hive hive, const std::string& key, const std::string& name) {
    std::string text;
    // "<missing>" makes an absent value fail the comparison visibly instead of comparing an empty
    // text.
    return registry.readString(hive, key, name, &text) ? text : "<missing>";
  }

  std::unique_ptr<CConfigure> record;
  InstallStart start;
};

struct LanguageCase {
  int downloaderId;
  int languageIndex;
  platform::Hive hive;
  const char* key;
  const char* name;
  const char* data;
};

TEST_F(InstallerLaunchTest, LanguageIsRecordedWhereTheProductLooksForIt) {
  // The downloader id picks the hive, the key, the value name and the value's format. Index 11 is
  // past the table and records "en".
  const LanguageCase cases[] = {
      {104, 1, platform::Hive::CurrentUser, "Software\\Bramblecot\\Framewright", "kCurrentLanguage", "English"},
      {104, 2, platform::Hive::CurrentUser, "Software\\Bramblecot\\Framewright", "kCurrentLanguage", "Chinese"},
      {113, 8, platform::Hive::CurrentUser, "Software\\Quillmarsh\\Pivvora", "Lang", "en_US"},
      {114, 10, platform::Hive::CurrentUser, "Software\\Quillmarsh\\Pivvora", "Lang", "zh_TW"},
      {115, 7, platform::Hive::CurrentUser, "Software\\Quillmarsh\\Pivvora", "Lang", "pt_BR"},
      {96, 10, platform::Hive::LocalMachine,
       "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{Quillmarsh Kestrelio}_is1",
       "Inno Setup: Language", "zhtw"},
      {96, 11, platform::Hive::LocalMachine,
       "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{Quillmarsh Kestrelio}_is1",
       "Inno Setup: Language", "en"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.downloaderId) + "/" + std::to_string(c.languageIndex));
    record->downloaderId = c.downloaderId;
    window.language = c.languageIndex;
    EXPECT_TRUE(launch().saveInstallerLanguage());
    EXPECT_EQ(readValue(c.hive, c.key, c.name), c.data);
  }

  // Without Inno Setup, the value goes to NSIS:Language under the plain product key, written as
  // the NSIS identifier.
  environment.isInnoSetup = false;
  record->downloaderId = 96;
  window.language = 10;
  EXPECT_TRUE(launch().saveInstallerLanguage());
  EXPECT_EQ(readValue(platform::Hive::LocalMachine,
                      "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quillmarsh Kestrelio",
                      "NSIS:Language"),
            "32772");
}

// The product's installer as the worker finds it after a download: a plain file.
std::string downloadedInstallerCopy(const std::filesystem::path& folder) {
  std::filesystem::path copy = folder / "kestrelio_setup5.0.0.0.exe";
  std::filesystem::copy_file(KESTRELIO_INSTALLER_EXE, copy);
  // 0644 leaves no execute bit, so the launch must start the installer without one.
  std::filesystem::permissions(copy, std::filesystem::perms(0644));
  return copy.string();
}

// Language 4 is passed on. The run must finish, put the product's file in the fixed folder, leave
// its single log beside the installer and post no event.
TEST_F(InstallerLaunchTest, SampleInstallerInstallsTheProductSilentlyWithItsLog) {
  window.language = 4;
  std::string installer = downloadedInstallerCopy(root.path());
  EXPECT_EQ(launch().launchInstaller(installer), InstallerRunResult::Finished);

  const auto productFolder = root / "Apps" / "Quillmarsh Kestrelio";
  EXPECT_TRUE(std::filesystem::exists(productFolder / "RedUdireRirev.exe"));
  // Its log lies beside the installer (in the work folder) under the product's name and
  // the time, and nothing is left in the shared temporary folder.
  EXPECT_TRUE(std::filesystem::is_empty(tempFolder));
  std::vector<std::string> logs;
  for (const auto& entry : std::filesystem::directory_iterator(root.path())) {
    if (entry.path().extension() == ".log") logs.push_back(entry.path().filename().string());
  }
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_TRUE(std::regex_match(logs[0], std::regex("Quillmarsh Kestrelio_Setup_[0-9]{14}\\.log")))
      << logs[0];
  EXPECT_TRUE(events.events().empty());
}

TEST_F(InstallerLaunchTest, InstallerThatFailsIsNotReportedAsInstalled) {
  // A file where the product's folder should go: the installer cannot install.
  std::filesystem::create_directories(root / "Apps");
  writeFile((root / "Apps" / "Quillmarsh Kestrelio").string(), "in the way");
  std::string installer = downloadedInstallerCopy(root.path());
  // Failed comes with exactly one InstallFailed event.
  EXPECT_EQ(launch().launchInstaller(installer), InstallerRunResult::Failed);
  EXPECT_EQ(events.summary(), std::vector<std::string>{"InstallFailed:"});
}

TEST_F(InstallerLaunchTest, InstallerThatCannotStartFailsAtOnce) {
  // A one-second wait slice and a bound of 900 ms show that an installer that cannot start fails
  // without waiting out a slice, and sets no progress.
  environment.timings.installerWaitSlice = std::chrono::milliseconds(1000);
  auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(launch().launchInstaller((root / "missing.exe").string()), InstallerRunResult::Failed);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(900));
  EXPECT_EQ(events.summary(), std::vector<std::string>{"InstallFailed:"});
  EXPECT_TRUE(window.progressValues().empty());
}

// An installer that never ends, or ends after a number of waits.
class ScriptedInstaller : public platform::IRunningProcess {
 public:
  // With n, the process reports its exit on wait n+1. With -1 the first condition is false, so
  // remaining_ never changes and the process never ends.
  explicit ScriptedInstaller(int waitsUntilExit) : remaining_(waitsUntilExit) {}
  int pid() const override { return 4242; }
  platform::WaitOutcome waitFor(std::chrono::milliseconds) override {
    ++waits;
    if (remaining_ >= 0 && remaining_-- == 0) return platform::WaitOutcome::Exited;
    return platform::WaitOutcome::StillRunning;
  }
  std::optional<int> exitCode() const override { return 0; }
  bool kill() override {
    killed = true;
    return true;
  }
  // Static so the test can read them after the launch has taken and dropped the process. start
  // resets waits for each launch.
  static inline int waits = 0;
  static inline bool killed = false;

 private:
  int remaining_;
};

class ScriptedLauncher : public platform::IProcessLauncher {
 public:
  int waitsUntilExit = -1;  // never
  std::vector<std::string> arguments;
  std::unique_ptr<platform::IRunningProcess> start(const platform::LaunchRequest& request, int*) override {
    // Keeps the arguments so the test can check the switches the launch built.
    arguments = request.arguments;
    ScriptedInstaller::waits = 0;
    return std::make_unique<ScriptedInstaller>(waitsUntilExit);
  }
};

TEST_F(InstallerLaunchTest, InstallerStillRunningAfter242WaitsTimesOutAndKeepsRunning) {
  ScriptedLauncher scripted;
  // The fixture's fakes with the scripted launcher in their place. The /DIR switch checked below
  // shows that the Inno form is used.
  InstallFlowEnvironment withScripted{events, registry, processes, diskSpace, services, scripted,
                                      urlOpener, network, ticks, environment.timings, true};
  start = takeInstallStart(window);
  InstallerLaunch launch(*record, start, progress, withScripted);
  // After 242 waits the launch gives up with TimedOut, posts one InstallFailed event in category
  // DownloaderInfo and leaves the process unkilled.
  EXPECT_EQ(launch.launchInstaller("/x/setup.exe"), InstallerRunResult::TimedOut);
  EXPECT_EQ(ScriptedInstaller::waits, 242);
  EXPECT_FALSE(ScriptedInstaller::killed);
  EXPECT_EQ(events.events(), (std::vector<PostedEvent>{{11528, "InstallFailed", "", "DownloaderInfo"}}));

  // The creep: one point a pass up to 99, then ever closer to 100 without reaching it.
  std::vector<int> values = window.progressValues();
  // 242 waits give 241 progress values. The creep starts at 91 and reaches 99 by the ninth value.
  ASSERT_EQ(values.size(), 241u);
  EXPECT_EQ(std::vector<int>(values.begin(), values.begin() + 10),
            (std::vector<int>{91, 92, 93, 94, 95, 96, 97, 98, 99, 99}));
  EXPECT_EQ(values.back(), 99);
  // A template without decimals shows 100 once the creep has passed 9.5.
  EXPECT_EQ(window.texts[controls::kInstallLabel], "100%");
  // The fourth argument is the /DIR switch, holding the window's folder with a trailing '/'.
  EXPECT_EQ(scripted.arguments[3], "/DIR=" + (root / "Apps" / "Quillmarsh Kestrelio").string() + "/");
}

// A process that exits in its first wait finishes with no progress value set and no event posted.
TEST_F(InstallerLaunchTest, InstallerEndingInTheFirstWaitShowsNoCreep) {
  ScriptedLauncher scripted;
  scripted.waitsUntilExit = 0;
  InstallFlowEnvironment withScripted{events, registry, processes, diskSpace, services, scripted,
                                      urlOpener, network, ticks, environment.timings, true};
  start = takeInstallStart(window);
  InstallerLaunch launch(*record, start, progress, withScripted);
  EXPECT_EQ(launch.launchInstaller("/x/setup.exe"), InstallerRunResult::Finished);
  EXPECT_TRUE(window.progressValues().empty());
  EXPECT_TRUE(events.events().empty());
}

}  // namespace
}  // namespace qm::test
