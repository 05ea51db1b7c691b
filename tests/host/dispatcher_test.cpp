// The UI-thread dispatcher: order across threads, send, and what happens when it goes.
#include "toolkit/UIDispatcher.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "HostTestLoop.h"
#include "toolkit/MessageLoop.h"

namespace qm::ui {
namespace {

TEST(Dispatcher, PostsFromSeveralThreadsRunInTheOrderTheyWereMade) {
  UIDispatcher& ui = UIDispatcher::main();
  static constexpr int kThreads = 4, kPerThread = 3000;
  // Every post takes a ticket under one lock, so the tickets are the order of the posts
  // across all threads; the UI thread must run them in exactly that order.
  std::mutex ticketLock;
  int nextTicket = 0;
  std::vector<int> ran;
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&] {
      for (int i = 0; i < kPerThread; ++i) {
        std::lock_guard guard(ticketLock);
        const int ticket = nextTicket++;
        ui.post([&ran, ticket] {
          ran.push_back(ticket);
          if (ran.size() == kThreads * kPerThread) postQuitMessage();
        });
      }
    });
  }
  test::runLoopFor(std::chrono::seconds(30));
  for (auto& poster : posters) poster.join();
  ASSERT_EQ(ran.size(), static_cast<std::size_t>(kThreads * kPerThread));
  for (std::size_t i = 0; i < ran.size(); ++i) ASSERT_EQ(ran[i], static_cast<int>(i)) << "position " << i;
}

TEST(Dispatcher, PostOnTheUiThreadRunsOnALaterTurnNotInside) {
  UIDispatcher& ui = UIDispatcher::main();
  std::vector<std::string> steps;
  ui.post([&] {
    ui.post([&] {
      steps.push_back("inner");
      postQuitMessage();
    });
    steps.push_back("outer done");
  });
  test::runLoopFor(std::chrono::seconds(10));
  EXPECT_EQ(steps, (std::vector<std::string>{"outer done", "inner"}));
}

TEST(Dispatcher, SendFromAnotherThreadRunsOnTheUiThreadAndWaits) {
  UIDispatcher& ui = UIDispatcher::main();
  const std::thread::id uiThread = std::this_thread::get_id();
  std::optional<int> answer;
  bool ranOnUi = false, workerSawEffect = false;
  int effect = 0;
  std::thread worker([&] {
    answer = ui.send([&] {
      ranOnUi = std::this_thread::get_id() == uiThread;
      effect = 41;
      return effect + 1;
    });
    // send() has returned, so the task's effect is visible here.
    workerSawEffect = effect == 41;
    const bool voidRan = ui.send([&] { effect = 7; });
    EXPECT_TRUE(voidRan);
    ui.post(postQuitMessage);
  });
  test::runLoopFor(std::chrono::seconds(10));
  worker.join();
  EXPECT_EQ(answer, std::optional<int>(42));
  EXPECT_TRUE(ranOnUi);
  EXPECT_TRUE(workerSawEffect);
  EXPECT_EQ(effect, 7);
}

TEST(Dispatcher, SendOnTheUiThreadRunsAtOnce) {
  UIDispatcher& ui = UIDispatcher::main();
  EXPECT_TRUE(ui.isUIThread());
  // No loop runs here: waiting for a turn of it would never end.
  EXPECT_EQ(ui.send([] { return std::string("now"); }), std::optional<std::string>("now"));
}

TEST(Dispatcher, SendKeepsItsPlaceBehindEarlierPosts) {
  UIDispatcher& ui = UIDispatcher::main();
  std::vector<int> order;
  std::thread worker([&] {
    ui.post([&] { order.push_back(1); });
    ui.post([&] { order.push_back(2); });
    ui.send([&] { order.push_back(3); });
    ui.post([&] {
      order.push_back(4);
      postQuitMessage();
    });
  });
  test::runLoopFor(std::chrono::seconds(10));
  worker.join();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST(Dispatcher, GoingAwayReleasesAWaitingSenderWithNoResult) {
  auto ui = std::make_unique<UIDispatcher>();
  std::optional<int> answer = 5;
  std::thread worker([&] { answer = ui->send([] { return 1; }); });
  // The loop never turns, so the task stays queued until the dispatcher goes.
  while (ui->pending() == 0) std::this_thread::yield();
  ui.reset();
  worker.join();
  EXPECT_EQ(answer, std::nullopt);
}

}  // namespace
}  // namespace qm::ui
