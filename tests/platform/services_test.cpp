/*
 * Checks that stopService turns each failing step of a service manager into its own result code,
 * sends a stop only to a running service, and then waits for the stop within a time limit. The
 * first tests drive it through FakeServiceManager, whose flags make one step fail at a time. The
 * later tests use SystemctlServiceManager pointed at a shell script that imitates systemctl. The
 * script keeps the unit's active state in a file and logs each argument vector, so the exact
 * commands sent can be compared.
 */
#include "platform/Services.h"

#include <gtest/gtest.h>

#include <chrono>

#include "fakes/FakeServiceManager.h"
#include "support/TempFolder.h"

using namespace qm::platform;
using qm::testing::TempFolder;
using std::chrono::milliseconds;

namespace {

// Short timing keeps the polling tests fast. The second value bounds how long stopService waits,
// as the give-up test shows: a 100 ms limit makes the call last at least 95 ms.
const ServiceStopTiming kQuick{milliseconds(1), milliseconds(200)};

TEST(StopServiceTest, AnswersTheFailureKindOfEachStep) {
  struct Case {
    const char* what;
    bool available;
    bool present;
    bool queriesFail;
    bool stopFails;
    ServiceState state;
    int expected;
    int stopRequests;
  };
  // Each row makes one step fail. stopRequests shows that a stop is sent only to a Running
  // service, a refused stop still counts one request, and Stopped or Changing services report done
  // untouched.
  const Case cases[] = {
      {"no manager", false, true, false, false, ServiceState::Running, kServiceManagerUnavailable, 0},
      {"no such service", true, false, false, false, ServiceState::Running, kServiceNotFound, 0},
      {"status unreadable", true, true, true, false, ServiceState::Running, kServiceQueryFailed, 0},
      {"stop refused", true, true, false, true, ServiceState::Running, kServiceStopRefused, 1},
      {"already stopped", true, true, false, false, ServiceState::Stopped, kServiceStopDone, 0},
      {"starting up: left alone", true, true, false, false, ServiceState::Changing, kServiceStopDone, 0},
      {"running", true, true, false, false, ServiceState::Running, kServiceStopDone, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeServiceManager manager;
    manager.managerAvailable = c.available;
    // Leaving the name out of the fake's map is how a missing service is modelled.
    if (c.present) manager.services["QuillmarshWinAdService"] = c.state;
    manager.queriesFail = c.queriesFail;
    manager.stopFails = c.stopFails;
    EXPECT_EQ(stopService(manager, "QuillmarshWinAdService", kQuick), c.expected);
    // A count of zero proves that a failed query or a non-running state never reaches the stop
    // request.
    EXPECT_EQ(manager.stopRequests, c.stopRequests);
  }
}

TEST(StopServiceTest, WaitsUntilTheServiceHasStopped) {
  FakeServiceManager manager;
  manager.services["QuillmarshDataRecoveryService"] = ServiceState::Running;
  // The fake turns Stopped only after several status queries, so stopService must keep polling
  // after the stop request rather than return at once.
  manager.queriesUntilStopped = 5;
  EXPECT_EQ(stopService(manager, "QuillmarshDataRecoveryService", kQuick), kServiceStopDone);
  EXPECT_EQ(manager.services["QuillmarshDataRecoveryService"], ServiceState::Stopped);
}

TEST(StopServiceTest, GivesUpOnAServiceThatNeverStopsAtTheLimit) {
  FakeServiceManager manager;
  manager.services["QuillmarshWinAdService"] = ServiceState::Running;
  // With 1 << 30 queries the service never stops within the limit. Giving up still answers
  // kServiceStopDone. The upper bound of 2 s catches a wait that ignores the limit.
  manager.queriesUntilStopped = 1 << 30;
  auto begin = std::chrono::steady_clock::now();
  EXPECT_EQ(stopService(manager, "QuillmarshWinAdService", {milliseconds(5), milliseconds(100)}),
            kServiceStopDone);
  auto took = std::chrono::steady_clock::now() - begin;
  EXPECT_GE(took, milliseconds(95));
  EXPECT_LT(took, milliseconds(2000));
}

// A stand-in for systemctl: answers "show" from a state file and records every call.
class SystemctlStub {
 public:
  // The script changes into its own folder, so "state" and "calls" resolve beside it. Each call
  // appends its arguments joined by '|' and a newline to "calls". A stop writes "inactive" to the
  // state file and exits with stopExit, and any unlisted command exits 1.
  SystemctlStub(const TempFolder& folder, const std::string& loadState, const std::string& activeState,
                int stopExit = 0)
      : folder_(folder) {
    folder.write("state", activeState);
    program_ = folder.write("systemctl",
                            "#!/bin/sh\n"
                            "cd \"$(dirname \"$0\")\"\n"
                            "printf '%s|' \"$@\" >> calls; echo >> calls\n"
                            "case \"$1 $2\" in\n"
                            "  'show --property=Version') echo Version=252 ;;\n"
                            "  'show --property=LoadState') echo LoadState=" + loadState + " ;;\n"
                            "  'show --property=ActiveState') echo ActiveState=$(cat state) ;;\n"
                            "  'stop --no-block') echo inactive > state; exit " +
                                std::to_string(stopExit) + " ;;\n"
                            "  *) exit 1 ;;\n"
                            "esac\n",
                            true);
  }
  const std::string& program() const { return program_; }
  std::string calls() const { return folder_.read("calls"); }

 private:
  // A reference, so the stub must not outlive the TempFolder it writes into.
  const TempFolder& folder_;
  std::string program_;
};

TEST(SystemctlServiceManagerTest, StopsARunningUnitThroughAnArgumentVector) {
  TempFolder folder;
  SystemctlStub stub(folder, "loaded", "active");
  SystemctlServiceManager manager(stub.program(), std::chrono::seconds(5));
  EXPECT_EQ(stopService(manager, "QuillmarshWinAdService", kQuick), kServiceStopDone);
  EXPECT_EQ(folder.read("state"), "inactive\n");
  // The expected order is a Version probe, then LoadState, ActiveState, a non-blocking stop, and
  // one more ActiveState read that sees the stop. The unit name always follows "--" and carries
  // the ".service" suffix.
  EXPECT_EQ(stub.calls(),
            "show|--property=Version|\n"
            "show|--property=LoadState|--|QuillmarshWinAdService.service|\n"
            "show|--property=ActiveState|--|QuillmarshWinAdService.service|\n"
            "stop|--no-block|--no-ask-password|--|QuillmarshWinAdService.service|\n"
            "show|--property=ActiveState|--|QuillmarshWinAdService.service|\n");
}

TEST(SystemctlServiceManagerTest, ReadsTheStatesSystemdReports) {
  struct Case {
    const char* load;
    const char* active;
    int expected;
    bool stopped;
  };
  // "failed" and "deactivating" count as not running and need no stop. An unknown state is a
  // failed query. "reloading" counts as running, so a stop is sent.
  const Case cases[] = {
      {"not-found", "inactive", kServiceNotFound, false},
      {"loaded", "failed", kServiceStopDone, false},
      {"loaded", "deactivating", kServiceStopDone, false},
      {"loaded", "something-new", kServiceQueryFailed, false},
      {"loaded", "reloading", kServiceStopDone, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.load) + " " + c.active);
    TempFolder folder;
    SystemctlStub stub(folder, c.load, c.active);
    SystemctlServiceManager manager(stub.program(), std::chrono::seconds(5));
    EXPECT_EQ(stopService(manager, "QuillmarshWinAdService", kQuick), c.expected);
    EXPECT_EQ(stub.calls().find("stop|") != std::string::npos, c.stopped);
  }
}

TEST(SystemctlServiceManagerTest, AMissingOrRefusingSystemctlMeansNoManagerOrNoStop) {
  TempFolder folder;
  // A program path that does not exist means no service manager.
  SystemctlServiceManager missing(folder / "no-systemctl", std::chrono::seconds(5));
  EXPECT_EQ(stopService(missing, "QuillmarshWinAdService", kQuick), kServiceManagerUnavailable);

  // What systemctl does on a machine that systemd does not run.
  std::string noSystemd = folder.write("systemctl-nosystemd", "#!/bin/sh\necho offline >&2\nexit 1\n", true);
  // This script fails every call, the Version probe included, which also reads as no manager
  // rather than a missing unit.
  SystemctlServiceManager offline(noSystemd, std::chrono::seconds(5));
  EXPECT_EQ(stopService(offline, "QuillmarshWinAdService", kQuick), kServiceManagerUnavailable);

  TempFolder other;
  // Exit code 4 from the stop command makes the stop refused, after the unit was found running.
  SystemctlStub refusing(other, "loaded", "active", 4);
  SystemctlServiceManager manager(refusing.program(), std::chrono::seconds(5));
  EXPECT_EQ(stopService(manager, "QuillmarshWinAdService", kQuick), kServiceStopRefused);
}

}  // namespace
