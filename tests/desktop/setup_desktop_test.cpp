// The Setup on a desktop of the test's own, played as a user would: clicks and keys
// through xdotool, the window's rectangle read back from the X server, screenshots read
// with ImageMagick, the product installed by the real sample installer from the real
// vendor-service, and the analytics events the service received.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "Desktop.h"
#include "SetupSession.h"
#include "skin/SkinWindows.h"
#include "support/ChildProcess.h"
#include "toolkit/CControlUI.h"
#include "toolkit/CTabLayoutUI.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using qm::testing::Desktop;
using qm::testing::ScreenRect;
using qm::testing::SetupSession;
using qm::testing::waitUntil;

constexpr const char* kMainClass = "QUILLMARSH_UI_Frame";
constexpr const char* kBoxClass = "MESSAGEBOX_UI_Frame";
constexpr const char* kSplashClass = "CALIENTWND_UI_Frame";
constexpr int kWidth = 650;
constexpr int kCollapsed = 360;
constexpr int kExpanded = 560;

// Where a control of a skin window lies, as the window kit lays it out; `pages` selects
// tab pages first ({"page_layout", 1} for the finish row).
qm::ui::UIRect controlRect(const std::string& file, const std::string& name,
                           std::vector<std::pair<std::string, int>> pages = {}) {
  auto manager = qm::ui::test::loadWindow(file, {});
  for (const auto& [tabs, page] : pages) {
    auto* layout = dynamic_cast<qm::ui::CTabLayoutUI*>(manager->FindControl(tabs));
    if (layout) layout->SelectItem(page);
  }
  const qm::ui::UISize size = manager->GetClientSize();
  manager->Paint(qm::ui::test::scratchContext(), qm::ui::UIRect{0, 0, size.cx, size.cy});
  const qm::ui::CControlUI* control = manager->FindControl(name);
  EXPECT_NE(control, nullptr) << name << " is not in " << file;
  return control ? control->GetPos() : qm::ui::UIRect{};
}

// Counts pixels that differ between two crops (ImageMagick's absolute-error metric).
long differingPixels(const std::string& a, const std::string& b, const std::string& fuzz = "10%") {
  const auto result = qm::testing::run("/usr/bin/compare", {"-metric", "AE", "-fuzz", fuzz, a, b, "null:"});
  // compare prints the count on standard error and exits 1 when the images differ.
  try {
    return std::stol(result.output);
  } catch (...) {
    ADD_FAILURE() << "compare failed: " << result.output;
    return -1;
  }
}

class SetupOnDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop = Desktop::get();
    ASSERT_NE(desktop, nullptr);
  }

  // Starts the Setup and waits for its collapsed wizard.
  void open(SetupSession::Options options = {}) {
    session = std::make_unique<SetupSession>(options);
    ASSERT_TRUE(session->start());
    const auto found = desktop->waitForWindow(kMainClass, 30s);
    ASSERT_TRUE(found) << "the wizard did not show";
    main = *found;
    ASSERT_TRUE(desktop->waitForSize(main, kWidth, kCollapsed, 10s)) << "not collapsed";
  }

  void click(const std::string& name, std::vector<std::pair<std::string, int>> pages = {}) {
    const qm::ui::UIRect at = controlRect("InstallMainWnd.xml", name, std::move(pages));
    desktop->click(main, (at.left + at.right) / 2, (at.top + at.bottom) / 2);
  }
  void clickInBox(const std::string& box, const std::string& name) {
    const qm::ui::UIRect at = controlRect("MessageBox.xml", name);
    desktop->click(box, (at.left + at.right) / 2, (at.top + at.bottom) / 2);
  }

  // Opens the settings panel and types the test's folder into the folder edit.
  void chooseFolder() {
    click("install_setting");
    ASSERT_TRUE(desktop->waitForSize(main, kWidth, kExpanded, 10s)) << "the settings panel did not open";
    click("install_file_path_edit");
    desktop->keys(main, {"ctrl+a", "BackSpace"});
    desktop->type(main, session->chosenFolder().string());
  }

  // Install pressed: the window turns to the progress page, collapsed.
  void install() {
    click("install_btn");
    ASSERT_TRUE(waitUntil([&] { return session->logHas(" isForbidCDN"); }, 20s))
        << "the download sources were not tested\n" << session->log();
    ASSERT_TRUE(desktop->waitForSize(main, kWidth, kCollapsed, 10s));
  }

  // How many events of the action the service has received.
  long sent(const std::string& action) const {
    const auto actions = session->actions();
    return std::count(actions.begin(), actions.end(), action);
  }

  std::string shot(const std::string& name) {
    const std::string path = (session->folder() / (name + ".png")).string();
    EXPECT_TRUE(desktop->screenshot(path));
    return path;
  }
  // A screenshot's crop of a rectangle of the main window.
  std::string crop(const std::string& screenshot, const qm::ui::UIRect& rect, const std::string& name) {
    const auto origin = desktop->geometry(main);
    EXPECT_TRUE(origin);
    const std::string path = (session->folder() / (name + ".png")).string();
    const std::string area = std::to_string(rect.right - rect.left) + "x" + std::to_string(rect.bottom - rect.top) +
                             "+" + std::to_string(origin->x + rect.left) + "+" + std::to_string(origin->y + rect.top);
    EXPECT_EQ(qm::testing::run("/usr/bin/convert", {screenshot, "-crop", area, "+repage", path}).exitCode, 0);
    return path;
  }

  Desktop* desktop = nullptr;
  std::unique_ptr<SetupSession> session;
  std::string main;
};

TEST_F(SetupOnDesktop, AWholeInstallationEndsWithTheProductRunning) {
  // Slow enough that the progress page stays for a few slides.
  open({.rate = 2 * 1024 * 1024});
  chooseFolder();
  install();

  // The slide show moves on while the download runs.
  const qm::ui::UIRect slides = controlRect("InstallMainWnd.xml", "image_play", {{"main_tablayout", 1}});
  const std::string first = crop(shot("progress-1"), slides, "slide-1");
  std::string later;
  EXPECT_TRUE(waitUntil([&] { return differingPixels(first, later = crop(shot("progress-2"), slides, "slide-2")) > 1000; }, 10s))
      << "the slide did not change";

  ASSERT_TRUE(waitUntil([&] { return session->logHas(" Install Totally Take"); }, 60s)) << session->log();
  EXPECT_TRUE(fs::exists(session->productExe())) << "not installed in the chosen folder";
  ASSERT_TRUE(desktop->waitForSize(main, kWidth, kCollapsed, 10s));
  shot("finish");

  click("start_app", {{"page_layout", 1}});
  EXPECT_TRUE(desktop->waitForWindow(kSplashClass, 10s)) << "no launch splash";
  EXPECT_TRUE(waitUntil([&] { return fs::exists(session->productMarker()); }, 10s)) << "the product did not start";
  EXPECT_EQ(session->waitForExit(20s), 0);

  // Every event of the run, in the order the service received them. The reporter's own
  // start event comes once its client has initialised, wherever that falls; a pause of
  // the download may add "NoDownloadSpeed".
  std::vector<std::string> actions = session->actions();
  EXPECT_EQ(std::count(actions.begin(), actions.end(), "launchDownloader001"), 1) << ::testing::PrintToString(actions);
  std::erase(actions, "launchDownloader001");
  std::erase(actions, "NoDownloadSpeed");
  EXPECT_EQ(actions, (std::vector<std::string>{
                         "Country", "LanguageSetting", "DownloadSetting", "ClickInstall001", "BeginDownload001",
                         "UrlUsed", "DownloadRate", "TotalRequestTimes", "DownloadRateMin", "DownloadRateMax",
                         "DownloadTime", "DownloadSuccess001", "BeginInstall001", "InstallFinish001",
                         "InstalllProgramTime", "Start001"}));
}

// The progress page has no close button (the skin's is commented out), so the title
// bar's Close is met on the settings page; until the installation has ended it asks.
TEST_F(SetupOnDesktop, CloseAsksAndNoLeavesTheWindowAsItWasAndYesEnds) {
  open();
  chooseFolder();
  // The pointer rests on an empty spot below the caption for both pictures.
  const auto rest = [&] { desktop->x("xdotool", {"mousemove", "--window", main, "325", "335"}); };
  rest();
  const auto before = desktop->geometry(main);
  const std::string screenBefore = shot("before-close");

  click("closebtn");
  auto box = desktop->waitForWindow(kBoxClass, 10s);
  ASSERT_TRUE(box) << "Close did not ask";
  shot("cancel-box");
  clickInBox(*box, "btn_no");
  EXPECT_TRUE(desktop->waitUntilGone(kBoxClass, 10s));
  EXPECT_TRUE(session->running());
  const auto after = desktop->geometry(main);
  ASSERT_TRUE(before && after);
  EXPECT_EQ(std::tie(before->x, before->y, before->width, before->height),
            std::tie(after->x, after->y, after->width, after->height));
  // Everything above the folder edit shows as before (the edit itself has lost the
  // keyboard to the box, and looks so).
  rest();
  const qm::ui::UIRect aboveEdit{0, 0, kWidth, controlRect("InstallMainWnd.xml", "install_file_path_edit").top};
  EXPECT_LT(differingPixels(crop(screenBefore, aboveEdit, "window-before"), crop(shot("after-no"), aboveEdit, "window-after")),
            50);

  click("closebtn");
  box = desktop->waitForWindow(kBoxClass, 10s);
  ASSERT_TRUE(box) << "Close did not ask the second time";
  clickInBox(*box, "btn_yes");
  EXPECT_EQ(session->waitForExit(20s), 0);
  EXPECT_FALSE(fs::exists(session->productFolder()));
  // The second event may still be queued when Yes ends the process; queued events are
  // not sent then.
  EXPECT_GE(sent("CloseDownloadWindow"), 1);
}

TEST_F(SetupOnDesktop, AltF4DuringTheDownloadEndsWithoutAsking) {
  open({.rate = 20 * 1024});
  chooseFolder();
  install();
  desktop->keys(main, {"alt+F4"});
  EXPECT_EQ(session->waitForExit(20s), 0);
  EXPECT_TRUE(desktop->windows(kBoxClass).empty());
  EXPECT_FALSE(fs::exists(session->productExe()));
}

TEST_F(SetupOnDesktop, ASecondSetupRaisesTheFirstAndEnds) {
  open();
  desktop->x("xdotool", {"windowminimize", "--sync", main});
  auto second = session->startSetup();
  ASSERT_TRUE(second);
  ASSERT_EQ(second->waitFor(20s), qm::platform::WaitOutcome::Exited);
  EXPECT_EQ(second->exitCode(), 0);
  EXPECT_TRUE(waitUntil([&] { return desktop->activeWindow() == main; }, 10s)) << "the first was not activated";
  EXPECT_EQ(desktop->windows(kMainClass), std::vector<std::string>{main});
  EXPECT_TRUE(session->running());
}

TEST_F(SetupOnDesktop, TheLicenceCheckBoxDisablesAndEnablesInstall) {
  open();
  const qm::ui::UIRect button = controlRect("InstallMainWnd.xml", "install_btn");
  // The pointer rests away from the button, so neither picture shows it hot.
  desktop->x("xdotool", {"mousemove", "--window", main, "325", "335"});
  const std::string enabled = crop(shot("enabled"), button, "install-enabled");
  click("license_checkbox");
  EXPECT_TRUE(waitUntil([&] { return sent("DisagreeTermsService") == 1; }, 10s));
  desktop->x("xdotool", {"mousemove", "--window", main, "325", "335"});
  EXPECT_TRUE(waitUntil([&] { return differingPixels(enabled, crop(shot("disabled"), button, "install-disabled")) > 1000; }, 5s))
      << "Install does not look disabled";
  click("install_btn");
  std::this_thread::sleep_for(1s);
  EXPECT_FALSE(session->logHas(" isForbidCDN")) << "a disabled Install started the installation";
  EXPECT_EQ(sent("ClickInstall001"), 0);

  click("license_checkbox");
  EXPECT_TRUE(waitUntil([&] { return sent("AgreeProxy") == 1; }, 10s));
  install();
}

TEST_F(SetupOnDesktop, ThePanelTogglesExpandAndCollapseTheWindow) {
  open();
  const auto collapsed = desktop->geometry(main);
  ASSERT_TRUE(collapsed);
  struct Step {
    const char* control;
    int height;
  };
  // The licence link opens its panel and closes it; the settings toggle the same; a
  // toggle pressed while the other panel is open switches panels and stays expanded.
  for (const Step& step : {Step{"license_link", kExpanded}, Step{"license_link", kCollapsed},
                           Step{"install_setting", kExpanded}, Step{"license_link", kExpanded},
                           Step{"license_link", kCollapsed}}) {
    click(step.control);
    EXPECT_TRUE(desktop->waitForSize(main, kWidth, step.height, 10s)) << step.control << " to " << step.height;
    const auto now = desktop->geometry(main);
    ASSERT_TRUE(now);
    // The top-left corner stays where it was.
    EXPECT_EQ(now->x, collapsed->x);
    EXPECT_EQ(now->y, collapsed->y);
  }
}

TEST_F(SetupOnDesktop, AnAustrianGermanLocaleSelectsGerman) {
  open({.locale = "de_AT.UTF-8"});
  // The reporter sends in the order posted: once Country and two LanguageSetting events
  // are in, no other start-up event of the window follows.
  ASSERT_TRUE(waitUntil([&] { return sent("LanguageSetting") >= 2 && sent("Country") == 1; }, 10s));
  std::vector<std::string> languageLabels;
  std::string country;
  for (const auto& event : session->events()) {
    if (event.action == "LanguageSetting") languageLabels.push_back(event.label);
    if (event.action == "Country") country = event.label;
  }
  EXPECT_EQ(languageLabels.size(), 2u);
  for (const std::string& label : languageLabels) EXPECT_EQ(label, "ChangeLanguageToGerman");
  EXPECT_EQ(country, "Austria");
}

TEST_F(SetupOnDesktop, ChoosingRussianRelabelsTheWindow) {
  open();
  click("install_setting");
  ASSERT_TRUE(desktop->waitForSize(main, kWidth, kExpanded, 10s));
  // The test's screen is 768 pixels high: at the top, the language list fits below the
  // combo (the list does not open upwards).
  desktop->x("xdotool", {"windowmove", "--sync", main, "100", "0"});
  const qm::ui::UIRect install = controlRect("InstallMainWnd.xml", "install_btn");
  const std::string english = crop(shot("english"), install, "install-english");

  click("language_combox");
  // The list drops down right below the combo; Русский is its seventh entry, 28 pixels
  // each.
  const qm::ui::UIRect combo = controlRect("InstallMainWnd.xml", "language_combox");
  std::this_thread::sleep_for(500ms);
  desktop->click(main, combo.left + 100, combo.bottom + 6 * 28 + 14);
  ASSERT_TRUE(waitUntil([&] {
    for (const auto& event : session->events()) {
      if (event.action == "LanguageSetting" && event.label == "ChangeLanguageToRussian") return true;
    }
    return false;
  }, 10s));

  // The Install button now shows the Russian text the skin preview renders for it.
  const std::string russian = crop(shot("russian"), install, "install-russian");
  EXPECT_GT(differingPixels(english, russian), 100) << "the Install button kept its text";
  const fs::path previews = session->folder() / "preview";
  qm::testing::run(SKIN_PREVIEW_EXE, {previews.string()});
  const fs::path rendered = previews / "main-russian-settings.png";
  ASSERT_TRUE(fs::exists(rendered)) << "skin-preview rendered no " << rendered;
  const std::string area = std::to_string(install.right - install.left) + "x" +
                           std::to_string(install.bottom - install.top) + "+" + std::to_string(install.left) + "+" +
                           std::to_string(install.top);
  const std::string expected = (session->folder() / "install-expected.png").string();
  ASSERT_EQ(qm::testing::run("/usr/bin/convert", {rendered.string(), "-crop", area, "+repage", expected}).exitCode, 0);
  EXPECT_LT(differingPixels(expected, russian), 50) << "the Install button does not show the Russian text";
}

TEST_F(SetupOnDesktop, ADigestMismatchShowsTheMd5FailBox) {
  open();
  session->proxy().setFault("kestrelio_setup.exe", qm::testing::ServiceProxy::Fault::Corrupt);
  chooseFolder();
  install();
  const auto box = desktop->waitForWindow(kBoxClass, 30s);
  ASSERT_TRUE(box) << "no box\n" << session->log();
  EXPECT_TRUE(session->logHas("not installing")) << session->log();
  shot("md5fail");
  EXPECT_FALSE(fs::exists(session->productExe()));
}

TEST_F(SetupOnDesktop, NoAnsweringDownloadAddressEndsTheSetupThroughItsBox) {
  open();
  session->proxy().setFault("kestrelio_setup.exe", qm::testing::ServiceProxy::Fault::Refuse);
  chooseFolder();
  install();
  const auto box = desktop->waitForWindow(kBoxClass, 30s);
  ASSERT_TRUE(box) << "no box\n" << session->log();
  EXPECT_TRUE(session->logHas("checkRemotePath fail")) << session->log();
  clickInBox(*box, "btn_yes");
  EXPECT_EQ(session->waitForExit(20s), 0);
  EXPECT_FALSE(fs::exists(session->productExe()));
}

}  // namespace

TEST_F(SetupOnDesktop, ADownloadThatStopsEndsTheSetupThroughTheTimeoutBox) {
  open();
  session->proxy().setFault("kestrelio_setup.exe", qm::testing::ServiceProxy::Fault::Stall);
  chooseFolder();
  install();
  const auto box = desktop->waitForWindow(kBoxClass, 40s);
  ASSERT_TRUE(box) << "no box\n" << session->log();
  shot("internet-timeout");
  EXPECT_TRUE(waitUntil([&] { return sent("DownloaderFailed") == 1; }, 10s)) << ::testing::PrintToString(session->actions());
  const auto events = session->events();
  const auto failed = std::find_if(events.begin(), events.end(), [](const auto& e) { return e.action == "DownloaderFailed"; });
  ASSERT_NE(failed, events.end());
  // -3: the download stopped growing; -4: too many requests failed. Both ask to retry
  // later through the same box.
  EXPECT_TRUE(failed->label == "-3" || failed->label == "-4") << failed->label;
  clickInBox(*box, "btn_yes");
  EXPECT_EQ(session->waitForExit(20s), 0);
  EXPECT_FALSE(fs::exists(session->productExe()));
}
