// Window messages with no display: posted from any thread they reach HandleMessage on
// the UI thread in order; one posted to a window that has gone is dropped; sent ones
// return the handler's answer.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "HostTestLoop.h"
#include "toolkit/UIDispatcher.h"
#include "toolkit/WindowImplBase.h"

namespace qm::ui {
namespace {

constexpr unsigned kProgress = WM_USER + 1;
constexpr unsigned kQuestion = WM_USER + 2;

// A window that is never shown: messages need no native window.
class RecordingWindow : public WindowImplBase {
 public:
  std::string GetWindowClassName() const override { return "QM_RECORDING_Frame"; }
  std::string GetSkinFile() const override { return "none.xml"; }
  long HandleCustomMessage(unsigned message, long wParam, long, bool& handled) override {
    handled = true;
    onUiThread = onUiThread && UIDispatcher::main().isUIThread();
    if (message == kQuestion) return wParam * 2;
    ++deliveries;
    received.push_back(wParam);
    return 0;
  }
  std::vector<long> received;
  bool onUiThread = true;
  static inline int deliveries = 0;  // across every window, the gone ones included
};

TEST(WindowMessages, PostedFromAWorkerArriveOnTheUiThreadInOrder) {
  RecordingWindow window;
  std::thread worker([&] {
    for (long i = 0; i < 500; ++i) window.PostMessage(kProgress, i);
    EXPECT_EQ(window.SendMessage(kQuestion, 21), 42);
    postQuitMessage();
  });
  test::runLoopFor(std::chrono::seconds(10));
  worker.join();
  ASSERT_EQ(window.received.size(), 500u);
  for (long i = 0; i < 500; ++i) ASSERT_EQ(window.received[std::size_t(i)], i);
  EXPECT_TRUE(window.onUiThread);
}

TEST(WindowMessages, AMessageToAWindowThatHasGoneIsDropped) {
  auto window = std::make_unique<RecordingWindow>();
  RecordingWindow::deliveries = 0;
  window->PostMessage(kProgress, 1);
  UIDispatcher::main().post(postQuitMessage);
  window.reset();
  test::runLoopFor(std::chrono::seconds(10));
  EXPECT_EQ(RecordingWindow::deliveries, 0);
}

TEST(WindowMessages, SendingOnTheUiThreadAnswersAtOnce) {
  RecordingWindow window;
  EXPECT_EQ(window.SendMessage(kQuestion, 5), 10);
}

}  // namespace
}  // namespace qm::ui
