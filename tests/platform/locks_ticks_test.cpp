/*
 * Checks two process-wide helpers: namedLock hands back one std::timed_mutex per name, the same
 * object from any thread, and tickCount counts milliseconds on a steady clock whose SteadyTicks
 * instance is a single shared object.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/NamedLock.h"
#include "platform/Ticks.h"

using namespace qm::platform;

TEST(NamedLockTest, OneLockPerNameForTheWholeProcess) {
  std::timed_mutex& a = namedLock("mutex_for_downloadthread");
  EXPECT_EQ(&a, &namedLock("mutex_for_downloadthread"));
  EXPECT_NE(&a, &namedLock("another"));

  std::timed_mutex* seenByThread = nullptr;
  // The lookup runs on a second thread, and it must return the same address, so the name-to-mutex
  // table is shared by the whole process and not kept per thread.
  std::thread([&] { seenByThread = &namedLock("mutex_for_downloadthread"); }).join();
  EXPECT_EQ(seenByThread, &a);

  // Held by one thread, the lock is not free for another within a time limit.
  std::lock_guard<std::timed_mutex> hold(a);
  bool taken = true;
  std::thread([&] {
    // try_lock_for gives up after 20 ms, so the test ends quickly while hold still owns the mutex,
    // where a plain lock would wait forever.
    taken = namedLock("mutex_for_downloadthread").try_lock_for(std::chrono::milliseconds(20));
  }).join();
  EXPECT_FALSE(taken);
}

TEST(TicksTest, AdvanceInMilliseconds) {
  uint32_t before = tickCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  // The subtraction is done in uint32_t, so it still gives the true difference if the counter
  // wraps between the two reads; the 5000 ceiling catches a counter that runs in a finer unit than
  // milliseconds.
  uint32_t elapsed = tickCount() - before;
  EXPECT_GE(elapsed, 30u);
  EXPECT_LT(elapsed, 5000u);
  EXPECT_EQ(&SteadyTicks::instance(), &SteadyTicks::instance());
}
