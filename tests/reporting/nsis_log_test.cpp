/*
 * Drives the installer-operation entry points with a fake client. recordInstallerOperation
 * initialises the client and then records one user log. startInstallerOperation builds its client
 * from a factory on a new thread and frees it when done. The shared Record outlives each fake
 * client, so results can still be read after the client is destroyed.
 */
#include "reporting/NsisLog.h"

#include <gtest/gtest.h>

#include <future>

#include "fakes/FakeWebLog.h"

namespace qm {
namespace {

using testing::FakeWebLog;

TEST(InstallerOperation, RecordsTheOperationWithResultOneOnceInitialised) {
  auto record = std::make_shared<FakeWebLog::Record>();
  FakeWebLog client(record);
  recordInstallerOperation(client, 10202, 32, 1033, 101);
  EXPECT_EQ(record->initializeCalls, 1);
  // Each entry lists one logged operation's values separated by '|', and its second value is the
  // result 1.
  EXPECT_EQ(record->userLogs, std::vector<std::string>{"10202|1||32|1033|101|||0|0"});
}

TEST(InstallerOperation, GivesUpAfterThreeInitialisationsThatNameNothing) {
  auto record = std::make_shared<FakeWebLog::Record>();
  FakeWebLog client(record);
  client.namesIdentity = false;
  recordInstallerOperation(client, 7, 32, 1033, 101);
  // Three initialisations that name no identity end the call without any user log.
  EXPECT_EQ(record->initializeCalls, 3);
  EXPECT_TRUE(record->userLogs.empty());
}

TEST(InstallerOperation, EachCallRunsOnItsOwnThreadAndFreesItsClient) {
  constexpr int kCalls = 4;
  std::vector<std::shared_ptr<FakeWebLog::Record>> records;
  for (int i = 0; i < kCalls; ++i) records.push_back(std::make_shared<FakeWebLog::Record>());
  for (int i = 0; i < kCalls; ++i) {
    auto record = records[i];
    startInstallerOperation([record] { return std::make_unique<FakeWebLog>(record); }, 100 + i, 32,
                            1033, 101);
  }
  for (int i = 0; i < kCalls; ++i) {
    auto& record = *records[i];
    // Waiting on destroyed proves each thread released its client. No order between threads is
    // assumed, so each record is checked on its own.
    ASSERT_TRUE(record.waitFor([&] { return record.destroyed; })) << "client " << i << " leaked";
    EXPECT_EQ(record.userLogs, std::vector<std::string>{std::to_string(100 + i) + "|1||32|1033|101|||0|0"});
  }
}

TEST(InstallerOperation, AClientThatCannotBeMadeEndsTheThreadQuietly) {
  std::promise<void> asked;
  startInstallerOperation([&asked]() -> std::unique_ptr<IWebLog> {
    asked.set_value();
    return nullptr;
  }, 1, 2, 3, 4);
  // A null client must end the thread without a crash; the promise only shows the factory was
  // reached within five seconds.
  EXPECT_EQ(asked.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
}

}  // namespace
}  // namespace qm
