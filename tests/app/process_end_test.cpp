#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/TempFolder.h"

TEST(ProcessEndTest, EndsWithTheCodeAndFlushedLogsWhileAThreadStillUsesStaticState) {
  qm::testing::TempFolder tmp;
  std::string log = (tmp / "setup.log").string();
  auto child = qm::testing::ChildProcess::start(QM_PROCESS_END_CHILD, {log, "7"});
  ASSERT_TRUE(child);
  std::string output = child->readAll();
  // A normal exit destroys the state the spinning thread uses (abort, 134).
  EXPECT_EQ(child->wait(), 7) << output;
  // Standard output is a pipe here, so its buffer is only out if the end flushed it.
  EXPECT_NE(output.find("buffered output without a line break"), std::string::npos) << output;
  EXPECT_NE(output.find("last line before the end"), std::string::npos) << output;
  EXPECT_NE(qm::testing::readFile(log).find("last line before the end"), std::string::npos);
}
