// The main window as the Setup shows it: its own native window on the test's Xvfb, the UI
// thread's real dispatcher and message loop, and the install worker on its own thread.
// Built with -DQM_TSAN=ON, this is where a race between the worker and the window shows.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "WizardFixture.h"
#include "XvfbDisplay.h"
#include "toolkit/MessageLoop.h"
#include "toolkit/UIDispatcher.h"

namespace qm::test {
namespace {

using namespace std::chrono_literals;

bool posted(const RecordingEvents& events, const std::string& action) {
  for (const auto& e : events.events())
    if (e.action == action) return true;
  return false;
}

TEST(MainWindowOnScreen, TheWorkerThreadDrivesTheRealWindowToTheFinishPage) {
  ASSERT_TRUE(ui::test::XvfbDisplay::get());
  // The worker, the window and what they use must outlive the worker's thread, which is
  // never joined: they live as long as the process.
  ServedSampleInstaller installer;
  ASSERT_TRUE(installer.started);
  ASSERT_EQ(installer.md5.size(), 32u);
  static auto* fixture = new WizardFixture();
  fixture->environment.timings.speedTestSteps = 2;
  fixture->environment.timings.installerWaitSlice = std::chrono::seconds(20);
  fixture->ticks.ticks = {1000, 9000, 159000, 284400};
  WizardServices services = fixture->services(1033);
  services.loadRecord = [url = installer.url(),
                          md5 = installer.md5](const ILabelSource&) {
    ProductRecordLoad load;
    load.record = fixture->makeRecord(url);
    load.record->md5 = md5;
    return load;
  };
  static auto* window = new InstallUIMainWnd(std::move(services));
  std::string error;
  ASSERT_TRUE(window->Create(fixture->skin, nullptr, "Quillmarsh Setup", &error)) << error;
  window->CenterWindow();
  window->ShowWindow(true, true);
  EXPECT_EQ(window->closePromptKind(), kCloseAsksCancel);

  std::atomic<std::thread::id> startThread;
  ui::UIDispatcher::main().post([&] {
    startThread = std::this_thread::get_id();
    window->startInstall();
  });
  // The worker's last act is the installation-time event; the window's last changes are
  // posted before it, so a quit posted after it runs after them.
  std::thread watcher([] {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!posted(fixture->events, "InstalllProgramTime") && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(20ms);
    ui::postQuitMessage();
  });
  ui::runMessageLoop();
  watcher.join();

  EXPECT_EQ(startThread.load(), std::this_thread::get_id());
  ASSERT_TRUE(posted(fixture->events, "InstalllProgramTime"));
  EXPECT_EQ(window->closePromptKind(), kCloseQuits);
  EXPECT_TRUE(std::filesystem::exists(window->productExePath())) << window->productExePath();
  std::string finish;
  ASSERT_TRUE(window->findControlText("finish_label", &finish));
  EXPECT_NE(finish, kInstallFailedText);
  EXPECT_FALSE(finish.empty());
  EXPECT_TRUE(window->IsWindowVisible());
}

}  // namespace
}  // namespace qm::test
