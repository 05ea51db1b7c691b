// Timers, the message loop's quit message and modal runs, with no display.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "HostTestLoop.h"
#include "toolkit/MessageLoop.h"
#include "toolkit/UIDispatcher.h"
#include "toolkit/UITimers.h"

namespace qm::ui {
namespace {

// Stand-ins for two controls: timers only use their addresses.
CControlUI* const kButton = reinterpret_cast<CControlUI*>(0x1000);
CControlUI* const kLabel = reinterpret_cast<CControlUI*>(0x2000);

TEST(Timers, FireByControlAndIdUntilKilled) {
  std::vector<std::pair<CControlUI*, unsigned>> fired;
  UITimers timers([&](CControlUI* control, unsigned id) {
    fired.emplace_back(control, id);
    if (control == kButton && fired.size() >= 3) timers.kill(kButton, 7);  // from inside its own tick
  });
  ASSERT_TRUE(timers.set(kButton, 7, 5));
  ASSERT_TRUE(timers.set(kLabel, 7, 1000000));  // same id, other control: a timer of its own
  UITimers stopper([&](CControlUI*, unsigned) { postQuitMessage(); });
  stopper.set(nullptr, 1, 300);
  test::runLoopFor(std::chrono::seconds(10));
  ASSERT_EQ(fired.size(), 3u);
  for (const auto& tick : fired) EXPECT_EQ(tick, std::make_pair(kButton, 7u));
  EXPECT_FALSE(timers.isRunning(kButton, 7));
  EXPECT_TRUE(timers.isRunning(kLabel, 7));
}

TEST(Timers, SettingAgainRestartsWithTheNewPeriodAndKillAllStopsOneControl) {
  int buttonTicks = 0, labelTicks = 0;
  UITimers timers([&](CControlUI* control, unsigned) { (control == kButton ? buttonTicks : labelTicks)++; });
  timers.set(kButton, 1, 1000000);
  timers.set(kButton, 1, 5);  // replaces the slow one
  timers.set(kButton, 2, 5);
  timers.set(kLabel, 1, 5);
  UITimers stopper([&](CControlUI*, unsigned id) {
    if (id == 1) timers.killAll(kButton);
    else postQuitMessage();
  });
  stopper.set(nullptr, 1, 100);
  stopper.set(nullptr, 2, 300);
  test::runLoopFor(std::chrono::seconds(10));
  EXPECT_GT(buttonTicks, 0);
  EXPECT_FALSE(timers.isRunning(kButton, 1));
  EXPECT_FALSE(timers.isRunning(kButton, 2));
  EXPECT_TRUE(timers.isRunning(kLabel, 1));
  EXPECT_GT(labelTicks, buttonTicks / 2) << "the label's timer kept running after the button's stopped";
  EXPECT_FALSE(timers.set(kLabel, 3, 0));
}

TEST(Timers, ATableDestroyedFromItsOwnTickStopsEveryTimer) {
  // A window that closes in a timer handler takes its table with it.
  int ticks = 0;
  std::unique_ptr<UITimers> timers;
  timers = std::make_unique<UITimers>([&](CControlUI*, unsigned) {
    ++ticks;
    timers.reset();
  });
  timers->set(kButton, 1, 5);
  timers->set(kLabel, 1, 5);
  UITimers stopper([&](CControlUI*, unsigned) { postQuitMessage(); });
  stopper.set(nullptr, 1, 200);
  test::runLoopFor(std::chrono::seconds(10));
  EXPECT_EQ(ticks, 1);
}

// Records what a modal run does to its owner.
struct FakeOwner {
  bool enabled = true;
  std::vector<bool> changes;
  ModalLoop::EnableOwner control() {
    return [this](bool on) {
      enabled = on;
      changes.push_back(on);
    };
  }
};

TEST(Modal, ARunDisablesItsOwnerAndReturnsTheEndCode) {
  FakeOwner owner;
  ModalLoop modal;
  bool disabledWhileRunning = false, runningInside = false;
  UIDispatcher::main().post([&] {
    disabledWhileRunning = !owner.enabled;
    runningInside = modal.isRunning();
    modal.end(2);
    modal.end(1);  // a second end changes nothing
  });
  EXPECT_EQ(modal.run(owner.control()), 2);
  EXPECT_TRUE(disabledWhileRunning);
  EXPECT_TRUE(runningInside);
  EXPECT_TRUE(owner.enabled);
  EXPECT_EQ(owner.changes, (std::vector<bool>{false, true}));
  EXPECT_FALSE(modal.isRunning());
}

TEST(Modal, AnEndBeforeTheRunReturnsAtOnce) {
  FakeOwner owner;
  ModalLoop modal;
  modal.end(1);
  EXPECT_EQ(modal.run(owner.control()), 1);
  EXPECT_TRUE(owner.changes.empty());
}

TEST(Modal, NestedRunsEndInnermostFirstAndPostedWorkGoesOnInside) {
  FakeOwner mainWindow, box;
  ModalLoop outer, inner;
  std::vector<std::string> steps;
  UIDispatcher::main().post([&] {
    // Runs inside the outer modal loop; the box opened here is owned by the first modal window.
    UIDispatcher::main().post([&] {
      steps.push_back("posted while inner runs");
      inner.end(5);
    });
    steps.push_back("inner returned " + std::to_string(inner.run(box.control())));
    outer.end(3);
  });
  steps.push_back("outer returned " + std::to_string(outer.run(mainWindow.control())));
  EXPECT_EQ(steps, (std::vector<std::string>{"posted while inner runs", "inner returned 5", "outer returned 3"}));
  EXPECT_TRUE(mainWindow.enabled);
  EXPECT_TRUE(box.enabled);
}

TEST(Modal, TheQuitMessageEndsModalRunsWithZeroAndTheMessageLoop) {
  FakeOwner owner;
  ModalLoop modal;
  int result = -1;
  UIDispatcher::main().post([&] {
    UIDispatcher::main().post(postQuitMessage);
    result = modal.run(owner.control());
  });
  test::runLoopFor(std::chrono::seconds(10));
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(owner.enabled);
  // The quit is used up: a later loop runs again.
  bool ranAgain = false;
  UIDispatcher::main().post([&] {
    ranAgain = true;
    postQuitMessage();
  });
  test::runLoopFor(std::chrono::seconds(10));
  EXPECT_TRUE(ranAgain);
}

TEST(Modal, ABoxAskedForByAnotherThreadRunsOnTheUiThreadWhileThatThreadWaits) {
  UIDispatcher& ui = UIDispatcher::main();
  FakeOwner mainWindow;
  ModalLoop box;
  const std::thread::id uiThread = std::this_thread::get_id();
  std::atomic<bool> workerReturned = false;
  bool boxOnUi = false, workerWaitedForClose = false;
  std::optional<int> answer;
  std::thread worker([&] {
    answer = ui.send([&] {
      boxOnUi = std::this_thread::get_id() == uiThread;
      return box.run(mainWindow.control());
    });
    workerReturned = true;
    ui.post(postQuitMessage);
  });
  // The user closes the box a little later; the worker must still be waiting then.
  UITimers user([&](CControlUI*, unsigned) {
    if (!box.isRunning()) return;
    workerWaitedForClose = !workerReturned && !mainWindow.enabled;
    box.end(1);
  });
  user.set(nullptr, 1, 100);
  test::runLoopFor(std::chrono::seconds(10));
  worker.join();
  EXPECT_TRUE(boxOnUi);
  EXPECT_TRUE(workerWaitedForClose);
  EXPECT_EQ(answer, std::optional<int>(1));
  EXPECT_TRUE(mainWindow.enabled);
}

}  // namespace
}  // namespace qm::ui
