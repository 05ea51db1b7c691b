// Runs the message loop in a test until something posts the quit message, with a
// watchdog that fails the test and quits when that does not come in time.
#pragma once

#include <gtest/gtest.h>

#include <chrono>

#include "toolkit/MessageLoop.h"
#include "toolkit/UITimers.h"

namespace qm::ui::test {

inline void runLoopFor(std::chrono::milliseconds limit) {
  bool timedOut = false;
  UITimers watchdog([&](CControlUI*, unsigned) {
    timedOut = true;
    postQuitMessage();
  });
  watchdog.set(nullptr, 1, static_cast<unsigned>(limit.count()));
  runMessageLoop();
  EXPECT_FALSE(timedOut) << "the loop was not quit within " << limit.count() << " ms";
}

}  // namespace qm::ui::test
