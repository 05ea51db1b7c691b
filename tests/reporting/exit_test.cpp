#include <gtest/gtest.h>

#include <filesystem>

#include "TestServer.h"
#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

// The objects the sender uses (the error log's lock and path among them) must outlive
// the exit; destroyed, the failed hit's line would be lost or the process would crash.
TEST(ExitTest, TheSenderStillWritesTheErrorLogWhileTheProcessExits) {
  qm::testing::TempFolder tmp;
  // A copy of the program, so its error log ("Logs" beside it) is in the test's folder.
  const fs::path program = tmp / "exit_while_sending_child";
  fs::copy_file(QM_EXIT_WHILE_SENDING_CHILD, program);
  fs::create_directory(tmp / "Logs");
  fs::create_directory(tmp / "registry");
  qm::testing::TestServer closed;
  closed.start();
  const std::string base = closed.base();
  closed.stop();

  auto child = qm::testing::ChildProcess::start(program.string(),
                                                {(tmp / "registry").string(), base}, {}, true);
  ASSERT_TRUE(child);
  std::string output = child->readAll();
  EXPECT_EQ(child->wait(), 0) << output;
  std::string log = qm::testing::readFile(tmp / "Logs" / ".log");
  EXPECT_NE(log.find("] started\n"), std::string::npos) << log;
  EXPECT_NE(log.find("] Failed to perform request [7]\n"), std::string::npos) << log;
}
