#include <gtest/gtest.h>

#include "RetryPacing.h"

namespace qm::test {
namespace {

void end(RetryPacing& pacing, DownloadTask& task, RequestOutcome outcome, uint32_t now) {
  task.LastOutcome = outcome;
  pacing.requestEnded(task, now);
}

TEST(RetryPacingTest, FailedTaskWaitsLongerAfterEachFailureUpToTheCap) {
  RetryPacing pacing(RetryTimings{100, 400, 1000});
  DownloadTask task;
  EXPECT_TRUE(pacing.taskReady(task, 0));
  const int64_t expected[] = {100, 200, 400, 400};
  uint32_t now = 1000;
  for (int64_t delay : expected) {
    end(pacing, task, RequestOutcome::Answered, now);
    EXPECT_FALSE(pacing.taskReady(task, now + static_cast<uint32_t>(delay) - 1)) << delay;
    EXPECT_TRUE(pacing.taskReady(task, now + static_cast<uint32_t>(delay))) << delay;
    EXPECT_TRUE(pacing.mayDispatchAny(now, 9));
    now += 5000;
  }
  // Progress forgets the failures.
  end(pacing, task, RequestOutcome::Progressed, now);
  EXPECT_TRUE(pacing.taskReady(task, now));
  end(pacing, task, RequestOutcome::Unanswered, now);
  EXPECT_FALSE(pacing.taskReady(task, now + 99));
}

TEST(RetryPacingTest, FailuresInARowProbeWithOneRequestAtATime) {
  RetryPacing pacing(RetryTimings{100, 3200, 3});
  DownloadTask a, b, fresh;
  uint32_t now = 0xFFFFFF00u;  // across the tick counter's wrap
  end(pacing, a, RequestOutcome::Unanswered, now);
  end(pacing, b, RequestOutcome::Unanswered, now);
  EXPECT_FALSE(pacing.probing());
  EXPECT_TRUE(pacing.mayDispatchAny(now, 5));
  end(pacing, a, RequestOutcome::Answered, now + 100);
  ASSERT_TRUE(pacing.probing());
  // Nothing goes before the probe's turn, and then one request while none is in flight;
  // any task may carry it.
  EXPECT_FALSE(pacing.mayDispatchAny(now + 150, 0));
  EXPECT_TRUE(pacing.mayDispatchAny(now + 200, 0));
  EXPECT_FALSE(pacing.mayDispatchAny(now + 200, 1));
  EXPECT_TRUE(pacing.taskReady(a, now + 200));
  // Each failed probe doubles the spacing.
  end(pacing, fresh, RequestOutcome::Unanswered, now + 200);
  EXPECT_FALSE(pacing.mayDispatchAny(now + 399, 0));
  EXPECT_TRUE(pacing.mayDispatchAny(now + 400, 0));
  // One request that makes progress ends the probing.
  end(pacing, b, RequestOutcome::Progressed, now + 400);
  EXPECT_FALSE(pacing.probing());
  EXPECT_TRUE(pacing.mayDispatchAny(now + 400, 9));
  // Tasks keep their own pauses: a failed twice, last at +100, so it waits 200 ms.
  EXPECT_FALSE(pacing.taskReady(a, now + 299));
  EXPECT_TRUE(pacing.taskReady(a, now + 300));
}

}  // namespace
}  // namespace qm::test
