// The message box filled from the language files and its buttons' consequences, and the
// splash's frames, version and product start, on the shipped skin with no display.
#include <gtest/gtest.h>

#include <condition_variable>

#include "fakes/FakeProcessLauncher.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/EmbeddedSkin.h"
#include "toolkit/SkinPackage.h"
#include "windows/CAlientWnd.h"
#include "windows/MessageBoxWnd.h"

namespace qm {
namespace {

using Strings = std::vector<std::string>;

// Records each host call as a string in call order, so a test compares the whole sequence of a
// box's consequences at once.
class RecordingBoxHost : public IMessageBoxHost {
 public:
  Strings calls;
  void close(int code) override { calls.push_back("close " + std::to_string(code)); }
  void minimise() override { calls.push_back("minimise"); }
  void postToOwner(int message) override { calls.push_back("post " + std::to_string(message)); }
  void endProcess() override { calls.push_back("end process"); }
};

// Each test opens its own copy of the embedded skin and has its own recording host, so no calls
// carry over between tests.
class BoxOnSkin : public ::testing::Test {
 protected:
  std::shared_ptr<ui::SkinPackage> skin = ui::SkinPackage::open(ui::embeddedSkinArchive(), nullptr);
  RecordingBoxHost host;

  // Builds the box's layout and initialises the box; the layout stays for clicking.
  std::unique_ptr<ui::CPaintManagerUI> open(MessageBoxWnd& box) {
    // The layout is returned to the test so its controls outlive this call and can still be found
    // and clicked after initialisation.
    auto layout = std::make_unique<ui::CPaintManagerUI>();
    // A non-fatal check: a layout that fails to load is reported, but InitWindow still runs on it.
    EXPECT_TRUE(layout->loadLayout(*skin, box.skinFile()));
    box.InitWindow(*layout);
    return layout;
  }
  // Builds the click notification by hand and passes it straight to OnClick, without going through
  // the layout's notifiers; a control name that is not found gives a null sender.
  void click(MessageBoxWnd& box, ui::CPaintManagerUI& layout, const char* name) {
    ui::TNotifyUI msg{"click", layout.FindControl(name)};
    box.OnClick(msg);
  }
};

TEST_F(BoxOnSkin, JapaneseCancelBoxShowsJapaneseTextsAndBothButtons) {
  // The second argument picks the box's language; with 1, the texts checked below are the Japanese
  // ones.
  MessageBoxWnd box(static_cast<int>(MessageBoxKind::Cancel), 1, *skin, &host);
  auto layout = open(box);
  // The expected strings are read from the same Japanese language file in the skin, so the test
  // does not hard-code them.
  auto japanese = ui::buildControlTree(*skin, "language/language_japanese.xml");
  auto textOf = [&](const char* key) { return ui::findControl(japanese.get(), key)->GetText(); };
  EXPECT_EQ(layout->FindControl("btn_yes")->GetText(), textOf("YesText"));
  EXPECT_EQ(layout->FindControl("btn_no")->GetText(), textOf("NoText"));
  EXPECT_EQ(layout->FindControl("msg_describe")->GetText(), textOf("CancelDesText"));
  EXPECT_TRUE(layout->FindControl("btn_no")->IsVisible());
  EXPECT_EQ(layout->FindControl("iconimage")->GetBkImage().file, "skin\\message_help.png");

  // No and the close button each close with code 2, and only Yes ends the process; the recorded
  // order follows the clicks.
  click(box, *layout, "btn_no");
  click(box, *layout, "closebtn");
  click(box, *layout, "btn_yes");
  EXPECT_EQ(host.calls, (Strings{"close 2", "close 2", "end process"}));
}

TEST_F(BoxOnSkin, DigestBoxHidesNoAndClearsTheDownloadBeforeClosing) {
  MessageBoxWnd box(static_cast<int>(MessageBoxKind::MD5Fail), 0, *skin, &host);
  auto layout = open(box);
  // The No button is hidden but still has its text set, as the next check shows.
  EXPECT_FALSE(layout->FindControl("btn_no")->IsVisible());
  EXPECT_EQ(layout->FindControl("btn_no")->GetText(), "Cancel");
  EXPECT_EQ(layout->FindControl("btn_yes")->GetText(), "Confirm");
  EXPECT_NE(layout->FindControl("msg_describe")->GetText().find("MD5"), std::string::npos);
  EXPECT_EQ(layout->FindControl("iconimage")->GetBkImage().file, "skin\\message_exclamation.png");
  click(box, *layout, "btn_yes");
  // The post to the owner must come before the close in the recorded calls.
  EXPECT_EQ(host.calls, (Strings{"post 1028", "close 1"}));
}

TEST_F(BoxOnSkin, NetworkBoxesEndTheProcessFromBothButtons) {
  // Each kind gets its own host, so one kind's calls do not leak into the next kind's expectation.
  for (MessageBoxKind kind : {MessageBoxKind::UrlFail, MessageBoxKind::InternetFail, MessageBoxKind::InternetTimeout}) {
    RecordingBoxHost own;
    MessageBoxWnd box(static_cast<int>(kind), 0, *skin, &own);
    // A local layout is used instead of open(), with ASSERT, so a kind whose layout fails to load
    // stops the test before InitWindow.
    auto layout = ui::CPaintManagerUI();
    ASSERT_TRUE(layout.loadLayout(*skin, box.skinFile()));
    box.InitWindow(layout);
    EXPECT_FALSE(layout.FindControl("msg_describe")->GetText().empty());
    for (const char* button : {"btn_yes", "closebtn"}) {
      ui::TNotifyUI msg{"click", layout.FindControl(button)};
      box.OnClick(msg);
    }
    // Streaming the kind into the failure message tells which loop pass failed.
    EXPECT_EQ(own.calls, (Strings{"end process", "end process"})) << static_cast<int>(kind);
  }
}

TEST_F(BoxOnSkin, OneButtonBoxesEmptyTheSecondText) {
  // A one-button box: the second button's text and the question text are cleared, and the second
  // button is hidden.
  MessageBoxWnd box(static_cast<int>(MessageBoxKind::NoEnoughSpace), 6, *skin, &host);
  auto layout = open(box);
  EXPECT_EQ(layout->FindControl("btn_no")->GetText(), "");
  EXPECT_FALSE(layout->FindControl("btn_no")->IsVisible());
  EXPECT_EQ(layout->FindControl("msg_question")->GetText(), "");
  EXPECT_FALSE(layout->FindControl("btn_yes")->GetText().empty());
  // The only button closes with code 1 and does nothing else.
  click(box, *layout, "btn_yes");
  EXPECT_EQ(host.calls, Strings{"close 1"});
}

// Splash calls come from both the test thread and the splash's launch thread, so every record goes
// through one mutex.
class RecordingSplashHost : public ISplashHost {
 public:
  void setTimer(int id, unsigned ms) override { record("timer " + std::to_string(id) + " " + std::to_string(ms)); }
  // The splash's launch thread ends with this call: the waiter is woken with the lock
  // held, so it cannot go on (and destroy this host) before the thread is done with it.
  void postMessage(int message) override {
    std::lock_guard<std::mutex> guard(mutex_);
    calls_.push_back("post " + std::to_string(message));
    posted_.notify_all();
  }
  void showError(const std::string& title, const std::string& text) override { record(title + ": " + text); }
  void endProcess() override { record("end process"); }

  // Returns a copy taken under the lock, so the caller reads a stable snapshot while the launch
  // thread may still append.
  Strings calls() {
    std::lock_guard<std::mutex> guard(mutex_);
    return calls_;
  }
  // The predicate looks for any entry starting with "post", so a post made before the wait began
  // still counts; returns false if the limit passes first.
  bool waitForPost(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    return posted_.wait_for(lock, limit, [&] {
      for (const auto& c : calls_)
        if (c.rfind("post", 0) == 0) return true;
      return false;
    });
  }

 private:
  void record(const std::string& call) {
    std::lock_guard<std::mutex> guard(mutex_);
    calls_.push_back(call);
  }
  std::mutex mutex_;
  std::condition_variable posted_;
  Strings calls_;
};

// Shortens both launch delays to one millisecond so the launch thread reaches its post quickly.
SplashTimings quickSplash() {
  SplashTimings timings;
  timings.beforeStart = std::chrono::milliseconds(1);
  timings.afterStart = std::chrono::milliseconds(1);
  return timings;
}

TEST(Splash, ShowsTheCutVersionAnimatesAndStartsTheProduct) {
  auto skin = ui::SkinPackage::open(ui::embeddedSkinArchive(), nullptr);
  ui::CPaintManagerUI layout;
  ASSERT_TRUE(layout.loadLayout(*skin, kSplashLayout));
  platform::FakeProcessLauncher launcher;
  RecordingSplashHost host;
  // The product path arrives wrapped in quotes, the same form the main window passes to the
  // splash.
  CAlientWnd splash("\"/opt/Quillmarsh/Quillmarsh Kestrelio/RedUdireRirev.exe\"", "5.0.0.0", launcher, &host,
                    quickSplash());
  splash.InitWindow(layout);
  EXPECT_EQ(layout.FindControl("version")->GetText(), "5.0.0");
  // Twenty-four animation ticks leave the fore image on frame 6 and the outer image cleared.
  for (int i = 0; i < 24; ++i) splash.onTimer(kSplashTimer);
  EXPECT_EQ(layout.FindControl("foreImage")->GetBkImage().file, "skin/gif/6.png");
  EXPECT_TRUE(layout.FindControl("outImage")->GetBkImage().empty());

  // Waits at most five seconds for the launch thread; without the wait, the checks below could
  // race it.
  ASSERT_TRUE(host.waitForPost(std::chrono::seconds(5)));
  // There is exactly one timer request, made by InitWindow, and one post from the launch thread.
  EXPECT_EQ(host.calls(), (Strings{"timer 1000 150", "post 1026"}));
  ASSERT_EQ(launcher.requests.size(), 1u);
  // The working folder is the quoted path's directory, with the quotes removed and the trailing
  // slash kept.
  EXPECT_EQ(launcher.requests[0].workingFolder, "/opt/Quillmarsh/Quillmarsh Kestrelio/");
  // The message the main window treats as the end of installation makes the splash end the
  // process.
  splash.handleMessage(UM_INSTALL_ENDED);
  EXPECT_EQ(host.calls().back(), "end process");
}

TEST(Splash, AFailedStartShowsTheErrorAndStillEnds) {
  platform::FakeProcessLauncher launcher;
  launcher.startError = 2;
  RecordingSplashHost host;
  // launchThread is called directly on this thread, so all its calls are recorded by the time it
  // returns and no wait is needed.
  CAlientWnd splash("\"/nowhere/App.exe\"", "5.2", launcher, &host, quickSplash());
  // A version with fewer than three parts is shown unchanged.
  EXPECT_EQ(splash.version(), "5.2");
  splash.launchThread();
  // A failed start shows the launcher's error code, and the post still follows, so the splash
  // still ends.
  EXPECT_EQ(host.calls(), (Strings{"error: CreateProcess failed (2)", "post 1026"}));
}

}  // namespace
}  // namespace qm
