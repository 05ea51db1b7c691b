#include <gtest/gtest.h>

#include "support/ChildProcess.h"

using qm::testing::ChildProcess;

TEST(ConsoleTest, DroppedOutputGoesToDevNull) {
  auto child = ChildProcess::start(QM_CONSOLE_CHILD, {}, {}, true);
  ASSERT_TRUE(child);
  std::string output = child->readAll();
  EXPECT_EQ(child->wait(), 0) << output;
  EXPECT_EQ(output, "fd1=/dev/null\n");
}

TEST(ConsoleTest, WithoutDevNullStandardOutputStaysUsable) {
  // No descriptor can be opened, so /dev/null cannot take descriptor 1's place; closing
  // standard output instead would lose the later line and every write after it.
  auto child = ChildProcess::start(QM_CONSOLE_CHILD, {"few-files"}, {}, true);
  ASSERT_TRUE(child);
  std::string output = child->readAll();
  EXPECT_EQ(child->wait(), 0) << output;
  EXPECT_NE(output.find("written after\n"), std::string::npos) << output;
  EXPECT_EQ(output.find("fd1=closed"), std::string::npos) << output;
}
