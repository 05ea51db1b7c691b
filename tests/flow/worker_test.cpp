/*
 * Tests the resume rules, the millisecond text, and the install worker's whole thread: download,
 * digest check, running the installer, and the window calls and events each outcome leaves.
 * Downloads come either from a scripted front end or from the real engine against a sample
 * installer served once for the suite. The fixture points a fresh record at that installer with
 * its digest, fixes the window's language and folder, and scripts the ticks from which durations
 * are reported. Window calls are recorded as strings and mostly compared by their tail. Two tests
 * run the worker on its own thread and check that every window change goes through the UI loop's
 * thread.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <future>
#include <thread>

#include "Common/DownloadSourceSelection.h"
#include "Common/InstallWorker.h"
#include "Common/ResumeRules.h"
#include "Common/InstallerFiles.h"
#include "Common/UninstallValues.h"
#include "DownLoadImpl.h"
#include "FlowTestSupport.h"
#include "TestUiLoop.h"

namespace qm::test {
namespace {

// This is the product digest passed to applyResumeRules: 32 lower-case hex digits.
const std::string kProductMd5 = "0123456789abcdef0123456789abcdef";

// marker says whether the marker file is written at all. markerText is its content, in the form
// version###digest. md5Extra is a second digest that is also accepted. kept is whether the
// installer and task info should survive.
struct ResumeCase {
  const char* name;
  bool marker;
  std::string markerText;
  std::string md5Extra;
  bool kept;
};

TEST(ResumeRulesTest, EarlierFilesSurviveOnlyAVerifiedDownloadOfThisVersion) {
  const ResumeCase cases[] = {
      {"same version and digest", true, "5.0.0.0###" + kProductMd5, "", true},
      {"recorded digest in upper case", true, "5.0.0.0###0123456789ABCDEF0123456789ABCDEF", "", true},
      {"second expected digest", true, "5.0.0.0###ffffffffffffffffffffffffffffffff",
       "ffffffffffffffffffffffffffffffff", true},
      {"other version", true, "4.9.0.0###" + kProductMd5, "", false},
      {"unknown digest", true, "5.0.0.0###ffffffffffffffffffffffffffffffff", "", false},
      {"no separator", true, "5.0.0.0", "", false},
      {"empty digest against an empty second digest", true, "5.0.0.0###", "", false},
      {"no marker", false, "", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own folder, so files from one case cannot affect the next.
    TempFolder folder;
    // The three paths are setup.exe and its .xml and .db siblings in the same folder.
    InstallerFiles files{(folder / "setup.exe").string(), (folder / "setup.exe.xml").string(),
                         (folder / "setup.exe.db").string()};
    writeFile(files.installer, "installer");
    writeFile(files.taskInfo, "<tasks/>");
    if (c.marker) writeFile(files.digestMarker, c.markerText);
    applyResumeRules(files, "5.0.0.0", kProductMd5, c.md5Extra);
    EXPECT_EQ(fileExists(files.installer), c.kept);
    EXPECT_EQ(fileExists(files.taskInfo), c.kept);
    EXPECT_FALSE(fileExists(files.digestMarker));  // consumed either way
  }
}

// A matching marker is not enough on its own: task info is still removed when its installer is
// absent.
TEST(ResumeRulesTest, TaskInfoWithoutItsInstallerIsDropped) {
  TempFolder folder;
  InstallerFiles files{(folder / "setup.exe").string(), (folder / "setup.exe.xml").string(),
                       (folder / "setup.exe.db").string()};
  writeFile(files.taskInfo, "<tasks/>");
  writeFile(files.digestMarker, "5.0.0.0###" + kProductMd5);
  applyResumeRules(files, "5.0.0.0", kProductMd5, "");
  EXPECT_FALSE(fileExists(files.taskInfo));
}

TEST(DurationTextTest, SelectionIsLoggedInMillisecondsWithTwoDecimals) {
  // The whole-millisecond count is printed with two decimals, so 8012 becomes "8012.00".
  EXPECT_EQ(millisecondsText(8012), "8012.00");
  EXPECT_EQ(millisecondsText(0), "0.00");
}

// A download front end that answers from a script and records what it was asked.
class ScriptedDownload : public IInstallerDownload {
 public:
  // The n-th download call returns results[n], and calls past the end repeat the last entry.
  std::vector<int> results;
  // Every checkMD5 call returns this verdict, a match unless a test sets another.
  DigestVerdict digestResult = DigestVerdict::match();
  // Every address asked for is recorded, in call order.
  std::vector<std::string> urls;
  // This runs inside each download call, before progress is reported, so a test can inspect or
  // change files at that moment.
  std::function<void()> onDownload;
  int SuperDownloadFile(const std::string& url, const std::string&, const std::string&,
                        IDownloadProgressReceiver& progress) override {
    urls.push_back(url);
    if (onDownload) onDownload();
    // Every call reports halfway, 50 of 100.
    progress.setDownloadProgress(50, 100);
    size_t i = urls.size() - 1;
    return i < results.size() ? results[i] : results.back();
  }
  DigestVerdict checkMD5(const std::string&, const std::string&, const std::string&,
                         const std::string&) override {
    return digestResult;
  }
};

// These are the window calls every failed run ends with, after its box.
const std::vector<std::string> kFailureEnd{
    "enable closebtn",  "text finish_label=Install failed, please install again!",
    "disable start_app", "kill timer 2000", "page main_tablayout=0",
    "field closePromptKind=1", "post 1026"};

std::vector<std::string> lastCalls(const std::vector<std::string>& calls, size_t count) {
  // std::min keeps the start from going before begin() when fewer calls were recorded than asked
  // for.
  return std::vector<std::string>(calls.end() - std::min(count, calls.size()), calls.end());
}

class InstallWorkerTest : public ::testing::Test, public FlowFixture {
 protected:
  // One served sample installer is shared by the whole suite. Its start must succeed, or every
  // test aborts in setup.
  static void SetUpTestSuite() {
    served_ = new ServedSampleInstaller;
    ASSERT_TRUE(served_->started);
  }
  static void TearDownTestSuite() { delete served_; }
  void SetUp() override {
    // The served digest must be 32 characters before it is used as the record's digest.
    ASSERT_EQ(served_->md5.size(), 32u);
    record = makeRecord(served_->url());
    record->md5 = served_->md5;
    window.language = 4;
    // The folder the checks fix for the folder text ".../Apps".
    window.folder = (root / "Apps" / "Quillmarsh Kestrelio").string();
    // Two speed-test steps shorten candidate selection.
    environment.timings.speedTestSteps = 2;
    environment.timings.download.noSpeedReportMs = 5000;
    // Durations come from these ticks. 159000-9000 is 150,000 ms of download, and 284400-159000 is
    // 125,400 ms of installation.
    ticks.ticks = {1000, 9000, 159000, 284400};
  }
  void run(IInstallerDownload& download) {
    // The worker runs on the test thread, so every window call and event is recorded before run
    // returns.
    InstallWorker worker(*record, window, takeInstallStart(window), environment, download);
    worker.InstallThreadFunc();
  }
  void runWithEngine() {
    // This is the real download engine over the fixture's environment.
    EngineInstallerDownload engine(environment);
    run(engine);
  }
  InstallerFiles files() const { return installerFilesOf(*record); }
  // This is the program the sample installer places in the chosen folder.
  std::string productExe() const { return (root / "Apps" / "Quillmarsh Kestrelio" / "RedUdireRirev.exe").string(); }
  std::string counter() {
    std::string text;
    return readUninstallValue(registry, record->softwareName, kRequestTooMuchTimes, &text) ? text : "<missing>";
  }

  static inline ServedSampleInstaller* served_ = nullptr;
  std::unique_ptr<CConfigure> record;
};

// A full run with the real engine. It expects the product installed, the installer's language
// value "de" in the registry, and the German product page opened once.
TEST_F(InstallWorkerTest, WholeRunInstallsTheProductAndEndsOnTheFinishPage) {
  window.texts["product_url_german"] = "https://kestrelio.example/de";
  // The sample installer ends within the first wait, so no creep shows.
  environment.timings.installerWaitSlice = std::chrono::seconds(20);
  runWithEngine();

  EXPECT_TRUE(fileExists(productExe()));
  std::string language;
  EXPECT_TRUE(registry.readString(
      platform::Hive::LocalMachine,
      "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{Quillmarsh Kestrelio}_is1",
      "Inno Setup: Language", &language));
  EXPECT_EQ(language, "de");
  EXPECT_EQ(urlOpener.opened, std::vector<std::string>{"https://kestrelio.example/de"});

  EXPECT_EQ(events.summary().front(), "BeginDownload001:");
  std::vector<std::string> actions;
  for (const auto& e : events.events()) actions.push_back(e.action);
  // This is the exact event order of a successful run. "InstalllProgramTime" is spelled as the
  // code posts it.
  EXPECT_EQ(actions, (std::vector<std::string>{
                         "BeginDownload001", "UrlUsed", "DownloadRate", "TotalRequestTimes",
                         "DownloadRateMin", "DownloadRateMax", "DownloadTime", "DownloadSuccess001",
                         "BeginInstall001", "InstallFinish001", "InstalllProgramTime"}));
  const auto posted = events.events();
  EXPECT_EQ(posted[1], (PostedEvent{11524, "UrlUsed", "1", "DownloaderInfo"}));
  // 150 000 ms of download and 125 400 ms of installation.
  EXPECT_EQ(posted[6], (PostedEvent{11506, "DownloadTime", "2.5", "DownloaderInfo00"}));
  EXPECT_EQ(posted[7], (PostedEvent{11525, "DownloadSuccess001", "", "DownloaderInfo00"}));
  EXPECT_EQ(posted[8], (PostedEvent{11526, "BeginInstall001", "", "DownloaderInfo"}));
  EXPECT_EQ(posted[9], (PostedEvent{11527, "InstallFinish001", "", "DownloaderInfo00"}));
  EXPECT_EQ(posted[10], (PostedEvent{11506, "InstalllProgramTime", "2.1", "DownloaderInfo00"}));

  // 0 to 10 while testing, 10 to 90 while downloading, then 100.
  std::vector<int> values = window.progressValues();
  ASSERT_FALSE(values.empty());
  // Progress never goes back: 0 to 10 while testing, 10 to 90 while downloading, and a final jump
  // to 100.
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
  EXPECT_LE(values.front(), 10);
  EXPECT_NE(std::find(values.begin(), values.end(), 10), values.end());
  EXPECT_EQ(values.back(), 100);
  EXPECT_LE(values[values.size() - 2], 90);

  // Success ends with 100% and then the same closing calls as a failure, without the failure text
  // or disabling start_app.
  EXPECT_EQ(lastCalls(window.calls(), 7),
            (std::vector<std::string>{"text install_label=100%", "value install_progress=100",
                                      "enable closebtn", "kill timer 2000", "page main_tablayout=0",
                                      "field closePromptKind=1", "post 1026"}));
  EXPECT_TRUE(window.callsStartingWith("text finish_label").empty());
  EXPECT_TRUE(window.callsStartingWith("box").empty());
  // What the next run's resume check needs stays.
  EXPECT_TRUE(fileExists(files().installer));
  // The marker records this version and the served file's digest, so a later run can resume.
  EXPECT_EQ(readFile(files().digestMarker), "5.0.0.0###" + served_->md5);
}

struct FailureRow {
  int result;
  const char* label;
  const char* box;
};

// Each download result maps to a box: -1 to box 8, -2 to box 9, and -3 and -4 to box 10. Each row
// uses a fresh window, fresh events and ticks that give a zero download time. The registry is
// shared across rows, so the counter accumulates over all four.
TEST_F(InstallWorkerTest, EachDownloadFailureShowsItsBoxAndTheFailedFinishPage) {
  const FailureRow rows[] = {
      {-1, "-1", "box 8"}, {-2, "-2", "box 9"}, {-3, "-3", "box 10"}, {-4, "-4", "box 10"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    RecordingWindow fresh;
    fresh.folder = window.folder;
    RecordingEvents freshEvents;
    ScriptedTicks stillTicks;
    InstallFlowEnvironment rowEnvironment{freshEvents, registry, processes, diskSpace, services,
                                          launcher, urlOpener, network, stillTicks, environment.timings,
                                          true};
    ScriptedDownload download;
    download.results = {row.result};
    InstallWorker worker(*record, fresh, takeInstallStart(fresh), rowEnvironment, download);
    worker.InstallThreadFunc();

    EXPECT_EQ(lastCalls(freshEvents.summary(), 2),
              (std::vector<std::string>{"DownloadTime:0.0", std::string("DownloaderFailed:") + row.label}));
    EXPECT_EQ(freshEvents.events().back().category, "DownloaderInfo00");
    std::vector<std::string> expected{row.box};
    expected.insert(expected.end(), kFailureEnd.begin(), kFailureEnd.end());
    EXPECT_EQ(lastCalls(fresh.calls(), expected.size()), expected);
    EXPECT_EQ(fresh.callsStartingWith("box").size(), 1u);
    EXPECT_FALSE(fileExists(productExe()));
  }
  // Only the -4 failure raised the counter.
  EXPECT_EQ(counter(), "1");
}

// A result outside the known ones is reported as Unknown. It shows no box and posts nothing to the
// window.
TEST_F(InstallWorkerTest, UnknownDownloadResultLeavesTheWindowAlone) {
  ScriptedDownload download;
  download.results = {7};
  run(download);
  EXPECT_EQ(events.summary().back(), "DownloaderFailed:Unknown");
  EXPECT_TRUE(window.callsStartingWith("box").empty());
  EXPECT_TRUE(window.callsStartingWith("post").empty());
}

// A -4 with a second candidate is retried once with that candidate. The task info left by the
// first attempt must be gone before the retry, and the retry's -3 is what gets reported. The test
// expects the counter never to be written on this path.
TEST_F(InstallWorkerTest, TooManyRequestsIsRetriedOnceWithTheFirstOtherCandidate) {
  const std::string other = served_->service.fileUrl("kestrelio_setup.exe?mirror=2");
  record->downloadUrls.push_back(other);
  ScriptedDownload download;
  download.results = {-4, -3};
  // The first attempt leaves a task-info file, which the retry must not resume from.
  bool taskInfoBeforeRetry = true;
  download.onDownload = [&] {
    // The first call leaves task info behind, and the second call records whether it still exists.
    if (download.urls.size() == 1) writeFile(files().taskInfo, "<tasks/>");
    if (download.urls.size() == 2) taskInfoBeforeRetry = fileExists(files().taskInfo);
  };
  run(download);
  EXPECT_EQ(download.urls, (std::vector<std::string>{record->downloadUrl, other}));
  EXPECT_FALSE(taskInfoBeforeRetry);
  // The retry's result decides.
  EXPECT_EQ(events.summary().back(), "DownloaderFailed:-3");
  EXPECT_EQ(counter(), "<missing>");
}

// With only one candidate, -4 ends the run: box 10, and the counter goes to 1.
TEST_F(InstallWorkerTest, TooManyRequestsWithASingleCandidateIsNotRetried) {
  ScriptedDownload download;
  download.results = {-4};
  run(download);
  EXPECT_EQ(download.urls.size(), 1u);
  EXPECT_EQ(events.summary().back(), "DownloaderFailed:-4");
  EXPECT_EQ(window.callsStartingWith("box"), std::vector<std::string>{"box 10"});
  EXPECT_EQ(counter(), "1");
}

TEST_F(InstallWorkerTest, DigestMismatchNeverRunsTheInstaller) {
  // The real engine downloads the served file, whose digest cannot equal this one, so the check
  // fails with -5 and box 7.
  record->md5 = "ffffffffffffffffffffffffffffffff";
  // The user confirms the box: its UM_CLEAR_DOWNLOAD makes the window delete the suspect
  // file.
  window.onMessageBox = [this](MessageBoxKind kind) {
    // This stands in for the window's response to the box: deleting the downloaded installer.
    if (kind == MessageBoxKind::MD5Fail) removeDownloadedInstaller(files());
  };
  runWithEngine();
  EXPECT_FALSE(fileExists(productExe()));
  EXPECT_EQ(events.summary().back(), "DownloaderFailed:-5");
  std::vector<std::string> expected{"box 7"};
  expected.insert(expected.end(), kFailureEnd.begin(), kFailureEnd.end());
  EXPECT_EQ(lastCalls(window.calls(), expected.size()), expected);
  EXPECT_FALSE(fileExists(files().installer));
  EXPECT_FALSE(fileExists(files().taskInfo));
  // The marker stays for the next run's resume check.
  EXPECT_EQ(readFile(files().digestMarker), "5.0.0.0###" + served_->md5);
}

TEST_F(InstallWorkerTest, BuiltInConfigurationStartsAfreshAndStillNeedsTheDigest) {
  // A record loaded from a file must start afresh. The stale installer is removed before the
  // download, even though its marker matches.
  record->loadSource = File;
  // An earlier run's file that would otherwise be resumed.
  std::filesystem::create_directories(tempFolder + "kestrelio_setup");
  writeFile(files().installer, "stale");
  writeFile(files().digestMarker, "5.0.0.0###" + served_->md5);
  bool staleGoneBeforeDownload = false;
  ScriptedDownload download;
  download.results = {1};
  // A mismatch still counts as failure -5 on this path.
  download.digestResult = DigestVerdict::mismatch();
  download.onDownload = [&] { staleGoneBeforeDownload = !fileExists(files().installer); };
  run(download);
  EXPECT_TRUE(staleGoneBeforeDownload);
  // A configuration without a matching digest is a digest failure, never a pass.
  EXPECT_EQ(events.summary().back(), "DownloaderFailed:-5");
  EXPECT_EQ(window.callsStartingWith("box"), std::vector<std::string>{"box 7"});
  EXPECT_FALSE(fileExists(productExe()));
}

// A check that could not open the file is no pass: its error code EPERM is 1, the value
// a match once had.
TEST_F(InstallWorkerTest, DigestErrorNeverRunsTheInstaller) {
  ScriptedDownload download;
  download.results = {1};
  // An error verdict carrying EPERM must be treated as a failure, not a match.
  download.digestResult = DigestVerdict::error(EPERM);
  run(download);
  EXPECT_EQ(events.summary().back(), "DownloaderFailed:-5");
  EXPECT_EQ(window.callsStartingWith("box"), std::vector<std::string>{"box 7"});
  EXPECT_FALSE(fileExists(productExe()));
}

TEST_F(InstallWorkerTest, InstallerTimeOutShowsTheFailureAndLeavesItRunning) {
  // The installer is a program that never ends within the shrunk limit.
  class NeverEnding : public platform::IProcessLauncher, public platform::IRunningProcess {
   public:
    // Each start returns a fresh NeverEnding whose wait always reports still running. kill fails
    // the test, because the worker must leave the installer running.
    std::unique_ptr<platform::IRunningProcess> start(const platform::LaunchRequest&, int*) override {
      return std::unique_ptr<platform::IRunningProcess>(new NeverEnding);
    }
    int pid() const override { return 1; }
    platform::WaitOutcome waitFor(std::chrono::milliseconds) override {
      return platform::WaitOutcome::StillRunning;
    }
    std::optional<int> exitCode() const override { return std::nullopt; }
    bool kill() override {
      ADD_FAILURE() << "the installer must be left running";
      return false;
    }
  } neverEnding;
  // This is the fixture's environment with only the launcher replaced.
  InstallFlowEnvironment slowInstaller{events, registry, processes, diskSpace, services, neverEnding,
                                       urlOpener, network, ticks, environment.timings, true};
  EngineInstallerDownload engine(slowInstaller);
  InstallWorker worker(*record, window, takeInstallStart(window), slowInstaller, engine);
  worker.InstallThreadFunc();

  // The download succeeds and the installation times out, so the events end with InstallFailed.
  EXPECT_EQ(lastCalls(events.summary(), 3),
            (std::vector<std::string>{"DownloadSuccess001:", "BeginInstall001:", "InstallFailed:"}));
  std::vector<std::string> expected{"text finish_label=Install failed, please install again!",
                                    "disable start_app", "box 6"};
  expected.insert(expected.end(), kFailureEnd.begin(), kFailureEnd.end());
  // The box (box 6) comes after the failure text and the disabled start_app, and the standard
  // failure ending follows.
  EXPECT_EQ(lastCalls(window.calls(), expected.size()), expected);
}

TEST_F(InstallWorkerTest, UnusableWorkFolderEndsTheWorkerQuietly) {
  // A file holds the folder's name, and a fresh folder beside it would need a name longer
  // than a folder entry may be.
  const std::string longName(250, 'k');
  // With a 250-character name, the worker cannot use the work folder. It posts BeginDownload001
  // and an Unknown failure, makes no window calls, and never downloads.
  record->downloadUrl = "http://h/" + longName + ".exe";
  writeFile(tempFolder + longName, "a file where the folder goes");
  ScriptedDownload download;
  download.results = {1};
  run(download);
  EXPECT_EQ(events.summary(), (std::vector<std::string>{"BeginDownload001:", "DownloaderFailed:Unknown"}));
  EXPECT_TRUE(window.calls().empty());
  EXPECT_TRUE(download.urls.empty());
}

// The worker on a thread of its own, the main window on a UI thread: every change reaches
// the window on the UI thread, in the order the worker issued it.
TEST_F(InstallWorkerTest, OnItsOwnThreadTheWorkerChangesTheWindowOnlyThroughTheUiThread) {
  window.texts["product_url_german"] = "https://kestrelio.example/de";
  environment.timings.installerWaitSlice = std::chrono::seconds(20);
  TestUiLoop ui;
  InstallStart start;
  // startInstall takes the start record on the UI thread.
  std::promise<void> started;
  // Taking the start record and starting the thread both happen on the UI thread. The promise
  // makes the test wait until that task has run.
  ui.post([&] {
    start = takeInstallStart(window);
    startInstallThread(*record, window, ui, environment, start);
    started.set_value();
  });
  started.get_future().wait();
  // The worker's last act is the installation-time event.
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto posted = events.events();
        return !posted.empty() && posted.back().action == "InstalllProgramTime";
      },
      std::chrono::seconds(60)));
  // The changes it asked for before that may still wait in the UI thread's queue: what is
  // posted after them runs after them.
  std::promise<void> drained;
  // Calls queued before this task run before it, so once it has run the window has every change.
  ui.post([&] { drained.set_value(); });
  drained.get_future().wait();

  EXPECT_TRUE(fileExists(productExe()));
  EXPECT_EQ(urlOpener.opened, std::vector<std::string>{"https://kestrelio.example/de"});
  const std::vector<std::thread::id> threads = window.callThreads();
  ASSERT_FALSE(threads.empty());
  // Every recorded window call must have come from the UI loop's thread.
  EXPECT_EQ(std::count(threads.begin(), threads.end(), ui.id()), static_cast<long>(threads.size()));
  const std::vector<int> values = window.progressValues();
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
  EXPECT_EQ(lastCalls(window.calls(), 7),
            (std::vector<std::string>{"text install_label=100%", "value install_progress=100",
                                      "enable closebtn", "kill timer 2000", "page main_tablayout=0",
                                      "field closePromptKind=1", "post 1026"}));
}

// A box the worker raises is shown by the UI thread, in a modal run that keeps the UI
// thread's queue going, while the worker waits for it to close.
TEST_F(InstallWorkerTest, TheWorkerWaitsWhileTheUiThreadShowsItsBox) {
  TestUiLoop ui;
  // workerView forwards the worker's window calls to the UI loop. The box handler runs a nested
  // loop for 150 ms before noting that the box closed.
  UiThreadWindow workerView(window, ui);
  window.onMessageBox = [&](MessageBoxKind) {
    ui.runNested(std::chrono::milliseconds(150));
    window.note("box closed");
  };
  ScriptedDownload download;
  download.results = {-1};
  InstallWorker worker(*record, workerView, takeInstallStart(window), environment, download);
  std::thread workerThread([&] { worker.InstallThreadFunc(); });
  // join only shows that the worker has finished. The posts it made may still be queued, so the
  // test waits for the final post 1026.
  workerThread.join();
  ASSERT_TRUE(waitUntil([&] { const auto calls = window.calls();
    return !calls.empty() && calls.back() == "post 1026"; }, std::chrono::seconds(10)));

  // "box closed" must come right after the box and before the failure ending, which shows the
  // worker waited for the box to close.
  std::vector<std::string> expected{"box 8", "box closed"};
  expected.insert(expected.end(), kFailureEnd.begin(), kFailureEnd.end());
  EXPECT_EQ(lastCalls(window.calls(), expected.size()), expected);
  const std::vector<std::thread::id> threads = window.callThreads();
  EXPECT_EQ(std::count(threads.begin(), threads.end(), ui.id()), static_cast<long>(threads.size()));
}

}  // namespace
}  // namespace qm::test
