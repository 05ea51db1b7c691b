// The main window's logic on the shipped skin, driven by the notifications the window kit
// sends: language detection and relabelling, the click table with its events, the panel
// toggles and the window's height, the folder dialog, closing, the window messages, and
// the worker's changes arriving on the UI thread in order.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <thread>

#include "WizardFixture.h"
#include "toolkit/CButtonUI.h"
#include "toolkit/CComboUI.h"
#include "toolkit/CContainerUI.h"
#include "toolkit/CEditUI.h"
#include "toolkit/CProgressUI.h"
#include "toolkit/CTabLayoutUI.h"
#include "Common/InstallerFiles.h"

namespace qm::test {
namespace {

using Strings = std::vector<std::string>;

// An object that outlives every thread that may use it, still held from a global so the
// leak check does not count it lost.
template <typename T>
T& heldForTheProcess() {
  // The vector is allocated once and never freed, so each object pushed into it stays owned until
  // the process exits.
  static auto* const held = new std::vector<std::shared_ptr<void>>;
  auto object = std::make_shared<T>();
  held->push_back(object);
  // The returned reference stays valid because the shared_ptr kept in the vector owns the object.
  return *object;
}

TEST(MainWindowStart, EnglishUserGetsOneLanguageEventAndACollapsedWindow) {
  WizardFixture f;
  InstallUIMainWnd& window = f.open(1033);
  // An English user gives exactly two events: Country, then one LanguageSetting.
  EXPECT_EQ(f.actions(), (Strings{"Country", "LanguageSetting"}));
  EXPECT_EQ(eventsNamed(f.events, "Country"), Strings{"America"});
  EXPECT_EQ(window.languageIndex(), 0);
  EXPECT_EQ(f.host.heights.back(), kCollapsedHeight);
  EXPECT_EQ(f.text("install_btn"), "Install");
  // The default folder is the services' program-files folder with "/Quillmarsh" appended.
  EXPECT_EQ(f.text("install_file_path_edit"), f.tempFolder + "opt/Quillmarsh");
  // The links were hidden to relayout their texts and shown again by UM_SHOW_LINKS.
  EXPECT_TRUE(f.find("license_link")->IsVisible());
  EXPECT_TRUE(f.find("install_setting")->IsVisible());
  // The record came from the built-in configuration; the reporter got its values.
  ASSERT_NE(window.record(), nullptr);
  EXPECT_TRUE(window.record()->isLoaded());
  // This string is built by the fixture's setProductInfo: software, site and language ids, then
  // name and version, separated by spaces.
  EXPECT_EQ(f.productInfo, "301 101 1033 Quillmarsh Kestrelio 5.0.0.0");
  EXPECT_EQ(window.productFolderName(), "Quillmarsh Kestrelio");
  // The template keeps a printf-style percent field for the progress text.
  EXPECT_NE(window.progressTemplate().find("%0.f%%"), std::string::npos);
  // The downloader-information trace went to the test's own temporary folder, not to the
  // folder the tests run in.
  EXPECT_TRUE(std::filesystem::exists(f.tempFolder + "QX_GetDownloaderInfo.log"));
}

TEST(MainWindowStart, GermanAustriaAppliesGermanTwice) {
  WizardFixture f;
  InstallUIMainWnd& window = f.open(3079);
  EXPECT_EQ(eventsNamed(f.events, "Country"), Strings{"Austria"});
  // Austrian German (3079) selects combo index 4, and its language event is posted twice.
  EXPECT_EQ(eventsNamed(f.events, "LanguageSetting"), (Strings{"ChangeLanguageToGerman", "ChangeLanguageToGerman"}));
  EXPECT_EQ(window.languageIndex(), 4);
  EXPECT_EQ(static_cast<ui::CComboUI*>(f.find("language_combox"))->GetCurSel(), 4);
  EXPECT_EQ(f.text("install_btn"), "Installieren");
  // The licence text area takes a fixed height for each language: 1210 for German here, 1150 for
  // Russian below.
  EXPECT_EQ(f.find("license_text_layout")->GetFixedHeight(), 1210);
  EXPECT_EQ(f.text("license_text"), f.text("license_german"));
}

// Two fixtures in separate scopes, so each language starts with its own window, host and events.
TEST(MainWindowStart, HiddenItalianFallsBackToEnglishAndUnknownIdsAreNamed) {
  {
    WizardFixture f;
    InstallUIMainWnd& window = f.open(1040);
    EXPECT_EQ(eventsNamed(f.events, "Country"), Strings{"Italy"});
    EXPECT_EQ(eventsNamed(f.events, "LanguageSetting"), Strings{"ChangeLanguageToEnglish"});
    // Italian (1040) is not offered, so the window stays on English at index 0.
    EXPECT_EQ(window.languageIndex(), 0);
  }
  {
    WizardFixture f;
    f.open(1043);
    // An id with no known country is reported as "Unknown--" followed by the id.
    EXPECT_EQ(eventsNamed(f.events, "Country"), Strings{"Unknown--1043"});
  }
}

TEST(MainWindowLanguage, ChoosingRussianRelabelsTheWindow) {
  WizardFixture f;
  InstallUIMainWnd& window = f.open(1033);
  // Selecting the item notifies the window, which posts its relabelling; drain runs that work
  // before the checks.
  static_cast<ui::CComboUI*>(f.find("language_combox"))->SelectItem(6);
  f.host.drain();
  EXPECT_EQ(window.languageIndex(), 6);
  EXPECT_EQ(f.text("install_btn"), "Установить");
  EXPECT_EQ(f.text("install_setting"), "Параметры установки");
  EXPECT_EQ(f.text("license_text"), f.text("license_russian"));
  EXPECT_EQ(f.find("license_text_layout")->GetFixedHeight(), 1150);
  EXPECT_EQ(eventsNamed(f.events, "LanguageSetting").back(), "ChangeLanguageToRussian");
  EXPECT_TRUE(f.find("install_setting")->IsVisible());
  // The progress text follows the language applied last.
  EXPECT_NE(window.progressTemplate().find("%0.f%%"), std::string::npos);
  // The progress template is exactly the install_label text from the skin's Russian language file.
  EXPECT_EQ(window.progressTemplate(), [&] {
    auto tree = ui::buildControlTree(*f.skin, "language/language_russian.xml");
    return ui::findControl(tree.get(), "install_label")->GetText();
  }());
}

TEST(MainWindowClicks, LicenceCheckboxDisablesAndEnablesInstall) {
  WizardFixture f;
  f.open();
  auto* box = static_cast<ui::CCheckBoxUI*>(f.find("license_checkbox"));
  // The licence box starts checked, so Install starts enabled.
  ASSERT_TRUE(box->IsChecked());
  // The click comes before the box changes, as the kit sends it.
  f.click("license_checkbox");
  box->SetCheck(false, false);
  // Unchecking disables Install and posts the disagreement event; checking again enables it and
  // posts the agreement event.
  EXPECT_FALSE(f.find("install_btn")->IsEnabled());
  f.click("license_checkbox");
  box->SetCheck(true, false);
  EXPECT_TRUE(f.find("install_btn")->IsEnabled());
  const auto posted = f.events.events();
  ASSERT_GE(posted.size(), 2u);
  // Only the last two events are compared, because open already posted the language events.
  EXPECT_EQ(posted[posted.size() - 2], (PostedEvent{11510, "DisagreeTermsService", "", "DownloaderInfo00"}));
  EXPECT_EQ(posted.back(), (PostedEvent{11510, "AgreeProxy", "", "DownloaderInfo"}));
}

TEST(MainWindowClicks, TitleButtonsAndTheirEvents) {
  WizardFixture f;
  f.open();
  // Drops the calls made while opening, so only the clicks' calls are compared.
  f.host.clearCalls();
  f.click("minbtn");
  f.click("install_minbtn");
  EXPECT_EQ(f.host.calls(), (Strings{"minimise", "minimise"}));
  EXPECT_EQ(f.actions().back(), "ClickHide");
  // Both buttons minimise, but only one of them posts ClickHide.
  EXPECT_EQ(eventsNamed(f.events, "ClickHide").size(), 1u);
}

// Each row: the toggles clicked in order, then the heights asked for, the page of
// "set_layout" and the "DownloadSetting" events posted.
struct ToggleCase {
  // Also names the test instance, through the name generator in the instantiation.
  const char* name;
  std::vector<std::string> clicks;  // "settings" or "licence"
  // Every height the host was asked for after opening, in order.
  std::vector<int> heights;
  int page;
  size_t settingEvents;
  // Lets gtest print a failing case by its name instead of its raw bytes.
  friend void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.name; }
};

class MainWindowToggles : public ::testing::TestWithParam<ToggleCase> {};

TEST_P(MainWindowToggles, ExpandAndCollapse) {
  const ToggleCase& c = GetParam();
  WizardFixture f;
  f.open();
  f.host.clearCalls();
  for (const auto& which : c.clicks) {
    if (which == "settings") {
      f.click("install_setting");
    } else {
      // The licence panel is toggled by a "link" notification, not a click.
      f.layout.SendNotify(f.find("license_link"), "link");
    }
  }
  EXPECT_EQ(f.host.heights, c.heights);
  EXPECT_EQ(static_cast<ui::CTabLayoutUI*>(f.find("set_layout"))->GetCurSel(), c.page);
  EXPECT_EQ(eventsNamed(f.events, "DownloadSetting").size(), c.settingEvents);
}

// For example, in SettingsOpenClose the first click asks for 560 and the second for 360,
// set_layout ends on page 1, and one DownloadSetting event is posted.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainWindowToggles,
    ::testing::Values(
        ToggleCase{"SettingsOpenClose", {"settings", "settings"}, {560, 360}, 1, 1},
        ToggleCase{"SettingsReopenPostsAgain", {"settings", "settings", "settings"}, {560, 360, 560}, 1, 2},
        ToggleCase{"LicenceOpenClose", {"licence", "licence"}, {560, 360}, 0, 0},
        ToggleCase{"LicenceWhileSettingsOpenSwitches", {"settings", "licence"}, {560, 560}, 0, 1},
        // The settings flag is still set: its next click switches back and posts again.
        ToggleCase{"SettingsAfterLicenceSwitchesBack", {"settings", "licence", "settings"}, {560, 560, 560}, 1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MainWindowBrowse, ChosenFolderGetsTheMakersFolder) {
  struct Case {
    std::string chosen, shown;
  };
  // "/Quillmarsh" is appended without doubling a slash; "/srv/Quillmarsh/x" is kept as chosen,
  // while the lower-case "/srv/quillmarsh" still gets the suffix, so the match is case-sensitive.
  for (const Case& c : {Case{"/", "/Quillmarsh"}, Case{"/data/Apps", "/data/Apps/Quillmarsh"},
                        Case{"/data/Apps/", "/data/Apps/Quillmarsh"},
                        Case{"/srv/Quillmarsh/x", "/srv/Quillmarsh/x"},
                        Case{"/srv/quillmarsh", "/srv/quillmarsh/Quillmarsh"}}) {
    // A fresh fixture for each case, so the single ClickBrowse expected belongs to this case.
    WizardFixture f;
    f.open();
    f.host.folderAnswer = c.chosen;
    f.click("browser_btn");
    EXPECT_EQ(f.text("install_file_path_edit"), c.shown) << c.chosen;
    EXPECT_EQ(eventsNamed(f.events, "ClickBrowse").size(), 1u);
    // An accepted folder posts DownloadPath after ClickBrowse.
    EXPECT_EQ(f.actions().back(), "DownloadPath");
  }
}

TEST(MainWindowBrowse, CancelChangesNothingAndSpaceFollowsTheFolder) {
  WizardFixture f;
  InstallUIMainWnd& window = f.open();
  const std::string before = f.text("install_file_path_edit");
  // No folder answer is set yet, so the dialog acts as cancelled: the path stays the same and only
  // ClickBrowse is posted.
  f.click("browser_btn");
  EXPECT_EQ(f.text("install_file_path_edit"), before);
  EXPECT_EQ(f.actions().back(), "ClickBrowse");

  // Five GiB plus half a GiB is 5,905,580,032 bytes, which is 5.5 after dividing by 1024 three
  // times.
  f.diskSpace.bytes = uint64_t{5} * 1024 * 1024 * 1024 + uint64_t{1} * 1024 * 1024 * 1024 / 2;
  f.host.folderAnswer = "/data";
  f.click("browser_btn");
  EXPECT_FLOAT_EQ(window.freeSpaceGb(), 5.5f);
  // The space query runs on the newly chosen folder.
  EXPECT_EQ(f.diskSpace.lastPath, "/data");
  EXPECT_EQ(f.text("space_free"), "Space available : 5.5GB");
  EXPECT_EQ(f.text("space_need"), "Space required : 2.3M");
  // A failing query keeps the free-space text.
  f.diskSpace.succeeds = false;
  f.host.folderAnswer = "/other";
  f.click("browser_btn");
  EXPECT_EQ(f.text("space_free"), "Space available : 5.5GB");
}

TEST(MainWindowClose, AsksBeforeTheEndAndQuitsAfterIt) {
  WizardFixture f;
  f.open(1041);  // Japanese: the box gets the window's language
  f.host.clearCalls();
  f.click("closebtn");
  // The host is asked for a box carrying language index 1, the Japanese one, and the close posts
  // CloseDownloadWindow.
  EXPECT_EQ(f.host.calls(), Strings{"box 2 lang 1"});
  EXPECT_EQ(f.actions().back(), "CloseDownloadWindow");

  // With the prompt kind set to quit, the same button quits without a box and posts
  // CloseInstallCompleteWindow.
  f.window->setClosePromptKind(kCloseQuits);
  f.click("closebtn");
  EXPECT_TRUE(f.host.called("quit"));
  EXPECT_EQ(f.actions().back(), "CloseInstallCompleteWindow");
}

TEST(MainWindowClose, SystemCloseQuitsWithoutAskingOrPosting) {
  WizardFixture f;
  f.open();
  const size_t before = f.events.events().size();
  f.host.clearCalls();
  // The system close quits at once: no box is shown and no event is posted.
  f.window->onSystemClose();
  EXPECT_EQ(f.host.calls(), Strings{"quit"});
  EXPECT_EQ(f.events.events().size(), before);
}

TEST(MainWindowMessages, EachMessageHasItsEffect) {
  WizardFixture f;
  InstallUIMainWnd& window = f.open();
  f.host.clearCalls();
  window.postMessage(UM_INSTALL_ENDED);
  window.postMessage(UM_QUIT);
  // postMessage only queues; nothing reaches the host until drain runs the messages in the order
  // they were posted.
  EXPECT_TRUE(f.host.calls().empty()) << "messages are posted, not run inside postMessage";
  f.host.drain();
  // UM_INSTALL_ENDED restores the window, collapses it to 360 and centres it; UM_QUIT then quits.
  EXPECT_EQ(f.host.calls(), (Strings{"restore", "height 360", "centre", "quit"}));

  // The files are the ones the record names, so creating them here lets the test check that
  // UM_CLEAR_DOWNLOAD deletes both.
  const InstallerFiles files = installerFilesOf(*window.record());
  std::filesystem::create_directories(std::filesystem::path(files.installer).parent_path());
  writeFile(files.installer, "x");
  writeFile(files.taskInfo, "x");
  window.postMessage(UM_CLEAR_DOWNLOAD);
  f.host.drain();
  EXPECT_FALSE(fileExists(files.installer));
  EXPECT_FALSE(fileExists(files.taskInfo));
}

TEST(MainWindowStartProduct, StartHidesAndHandsTheQuotedPathToTheSplash) {
  WizardFixture f;
  InstallUIMainWnd& window = f.open();
  // The leading spaces in the edited path are dropped.
  static_cast<ui::CEditUI*>(f.find("install_file_path_edit"))->SetText("  /opt/Apps");
  f.host.clearCalls();
  f.click("start_app");
  // Start hides the window, then gives the splash the quoted exe path under the product folder,
  // together with the product version.
  EXPECT_EQ(f.host.calls(),
            (Strings{"hide", "splash \"/opt/Apps/Quillmarsh Kestrelio/RedUdireRirev.exe\" 5.0.0.0"}));
  EXPECT_EQ(f.actions().back(), "Start001");
  EXPECT_EQ(window.productExePath(), "/opt/Apps/Quillmarsh Kestrelio/RedUdireRirev.exe");
}

TEST(MainWindowWorkerContract, ChangesFromAnotherThreadArriveInOrderOnTheUIThread) {
  WizardFixture f;
  InstallUIMainWnd& window = f.open();
  // The progress reporter writes through the window, so its changes are posted like the calls
  // below.
  InstallProgress progress(window, window.progressTemplate());
  // Every change comes from another thread; each must be queued, not applied to the controls
  // directly.
  std::thread worker([&] {
    for (int i = 0; i <= 100; ++i) progress.setDownloadProgress(i, 100);
    window.enableControl("closebtn", false);
    window.selectPage("main_tablayout", kProgressPage);
    window.setClosePromptKind(kCloseQuits);
  });
  worker.join();
  // Nothing was touched on the worker's thread.
  EXPECT_EQ(static_cast<ui::CProgressUI*>(f.find("install_progress"))->GetValue(), 0);
  // The prompt kind also stays the same until its posted change runs.
  EXPECT_EQ(window.closePromptKind(), kCloseAsksCancel);
  f.host.drain();
  // After draining, the bar holds 90 following the last call, and the label shows 90% through the
  // template.
  EXPECT_EQ(static_cast<ui::CProgressUI*>(f.find("install_progress"))->GetValue(), 90);
  EXPECT_NE(f.text("install_label").find("90%"), std::string::npos) << f.text("install_label");
  EXPECT_FALSE(f.find("closebtn")->IsEnabled());
  // Changes apply in the order they were made, so the tab selected last is the one shown.
  EXPECT_EQ(static_cast<ui::CTabLayoutUI*>(f.find("main_tablayout"))->GetCurSel(), kProgressPage);
  EXPECT_EQ(window.closePromptKind(), kCloseQuits);
}

TEST(MainWindowWorkerContract, ABoxRaisedByTheWorkerRunsOnTheUIThreadWhileTheWorkerWaits) {
  WizardFixture f;
  InstallUIMainWnd& window = f.open();
  std::thread::id boxThread;
  // Records which thread the box runs on.
  f.host.onMessageBox = [&](MessageBoxKind) { boxThread = std::this_thread::get_id(); };
  std::atomic<bool> returned{false};
  std::thread worker([&] {
    // The worker's call returns only after the box has run on the UI thread.
    window.showMessageBox(MessageBoxKind::MD5Fail);
    returned = true;
  });
  // Runs posted work on this thread until the worker returns or five seconds pass; the worker
  // cannot return until this thread runs the box.
  ASSERT_TRUE(f.host.drainUntil([&] { return returned.load(); }, std::chrono::seconds(5)));
  worker.join();
  EXPECT_EQ(boxThread, std::this_thread::get_id());
  // The box is requested with the window's language index, 0.
  EXPECT_TRUE(f.host.called("box 7 lang 0"));
}

TEST(MainWindowInstall, InstallRunsTheWorkerAndEndsOnTheFinishPage) {
  // The worker's thread is never joined: what it uses lives as long as the process.
  WizardFixture& f = heldForTheProcess<WizardFixture>();
  ScriptedDownload& download = heldForTheProcess<ScriptedDownload>();
  download.result = -2;  // offline: the InternetFail box, closed by the system command
  f.download = &download;
  InstallUIMainWnd& window = f.open();
  f.host.clearCalls();
  // Install starts the worker on its own thread, which is why the fixture and the download must
  // outlive the test.
  f.click("install_btn");
  EXPECT_EQ(eventsNamed(f.events, "ClickInstall001").size(), 1u);
  const Strings started = f.host.calls();
  ASSERT_GE(started.size(), 3u);
  // The window is collapsed and centred before the slide timer is armed.
  EXPECT_EQ(started[0], "height 360");
  EXPECT_EQ(started[1], "centre");
  EXPECT_EQ(started[2], "set timer 2000") << "selecting the first dot arms the slide timer";
  // The slides start on the first dot, and the picture shows its first frame.
  EXPECT_EQ(window.slideCurrent(), 1);
  EXPECT_EQ(f.find("image_play")->GetBkImage().file, "FirstFrame");
  EXPECT_EQ(f.find("backgroudlayout")->GetBkImage().file, "skin/backgroud_complete.png");
  EXPECT_EQ(static_cast<ui::CTabLayoutUI*>(f.find("main_tablayout"))->GetCurSel(), kProgressPage);
  // The install folder is the chosen path plus the product folder name, and it already exists once
  // the install starts.
  EXPECT_EQ(window.installFolder(), f.tempFolder + "opt/Quillmarsh/Quillmarsh Kestrelio");
  EXPECT_TRUE(std::filesystem::is_directory(window.installFolder()));

  // UM_INSTALL_ENDED is the worker's last change.
  ASSERT_TRUE(f.host.drainUntil([&] { return f.host.called("restore"); }, std::chrono::seconds(20)));
  EXPECT_EQ(window.closePromptKind(), kCloseQuits);
  // The offline download raised a box, and the end of installation stopped the slide timer.
  EXPECT_TRUE(f.host.called("box 9 lang 0"));
  EXPECT_TRUE(f.host.called("kill timer 2000"));
  EXPECT_TRUE(f.host.called("restore"));
  // A failed install shows the failure text, disables starting the product and enables the close
  // button again.
  EXPECT_EQ(f.text("finish_label"), kInstallFailedText);
  EXPECT_FALSE(f.find("start_app")->IsEnabled());
  EXPECT_TRUE(f.find("closebtn")->IsEnabled());
  EXPECT_EQ(static_cast<ui::CTabLayoutUI*>(f.find("main_tablayout"))->GetCurSel(), kSettingsPage);
  EXPECT_EQ(static_cast<ui::CTabLayoutUI*>(f.find("page_layout"))->GetCurSel(), kFinishRow);
  // The failure event carries the download's result as its label.
  EXPECT_EQ(eventsNamed(f.events, "DownloaderFailed"), Strings{"-2"});
}

TEST(MainWindowInstall, SlideTimerAdvancesTheDotsAndStepsTheTransition) {
  // The worker's thread is never joined: what it uses lives as long as the process.
  WizardFixture& f = heldForTheProcess<WizardFixture>();
  ScriptedDownload& download = heldForTheProcess<ScriptedDownload>();
  download.result = -2;
  f.download = &download;
  InstallUIMainWnd& window = f.open();
  f.click("install_btn");
  // The worker's last change is UM_INSTALL_ENDED, which restores the window.
  ASSERT_TRUE(f.host.drainUntil([&] { return window.closePromptKind() == kCloseQuits && f.host.called("restore"); },
                                std::chrono::seconds(20)));
  f.host.clearCalls();
  // The slide timer moves to the second dot and arms both the slide timer and the transition timer
  // SLIDE_TIMER + 1.
  window.onTimer(SLIDE_TIMER);
  EXPECT_EQ(window.slideCurrent(), 2);
  EXPECT_TRUE(static_cast<ui::COptionUI*>(f.find("image_play_option2"))->IsSelected());
  EXPECT_FALSE(static_cast<ui::COptionUI*>(f.find("image_play_option1"))->IsSelected());
  EXPECT_EQ(f.host.calls(), (Strings{"set timer 2000", "set timer 2001"}));
  // The transition picture goes from 1201 here to 1225 after thirty ticks, at which point the
  // transition timer is killed.
  EXPECT_EQ(f.find("image_play")->GetBkImage().file, "1201");
  for (int i = 0; i < 30; ++i) window.onTimer(SLIDE_TIMER + 1);
  EXPECT_EQ(f.find("image_play")->GetBkImage().file, "1225");
  EXPECT_TRUE(f.host.called("kill timer 2001"));
  // Third, then back to the first picture.
  window.onTimer(SLIDE_TIMER);
  EXPECT_EQ(window.slideCurrent(), 0);
  window.onTimer(SLIDE_TIMER);
  EXPECT_EQ(window.slideCurrent(), 1);
  EXPECT_EQ(f.find("image_play")->GetBkImage().file, "0101");
  // The dot of the current slide re-arms the timer and shows nothing new.
  f.host.clearCalls();
  // Selecting the dot that is already shown only re-arms the slide timer.
  static_cast<ui::COptionUI*>(f.find("image_play_option1"))->Selected(true);
  EXPECT_EQ(f.host.calls(), Strings{"set timer 2000"});
}

}  // namespace
}  // namespace qm::test
