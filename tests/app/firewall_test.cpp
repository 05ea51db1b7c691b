// The firewall step against a scripted firewall: every step failing in turn, and the
// executable listed enabled, listed disabled or not listed.
#include <gtest/gtest.h>

#include <map>

#include "app/FirewallException.h"
#include "fakes/FakeFirewall.h"

namespace qm {
namespace {

using platform::FirewallResult;
using platform::FakeFirewall;
using platform::kDenied;
using platform::kUnexpected;

// Passed to the step and expected as the image of any added entry.
const std::string kExe = "/opt/setup/quillmarsh-setup";

// Printed when the lookup does not find this executable enabled; the "now enabled" line follows
// only a successful addition.
const std::string kDisabled = "Authorized application " + kExe + " is disabled in the firewall.\n";
const std::string kEnabled = "Authorized application " + kExe + " is enabled in the firewall.\n";
const std::string kNowEnabled = "Authorized application " + kExe + " is now enabled in the firewall.\n";

// failures maps a fake step to the result it returns, a "#n" suffix choosing that step's n-th
// call; listed maps executables to their enabled flag; result, lines and addsEntry are what the
// step must return, print and add.
struct FirewallCase {
  const char* name;
  std::map<std::string, FirewallResult> failures;
  std::map<std::string, bool> listed;
  int result;
  std::vector<std::string> lines;
  bool addsEntry;
};

TEST(FirewallExceptionTest, EveryPathPrintsItsLinesAndReleasesEverything) {
  // Only failures while setting up the firewall objects return -1; once they exist, a failed
  // lookup or addition still returns 0. A thread already set up in another mode goes on as normal.
  // A failed lookup skips the addition altogether, so no "disabled" line is printed.
  const FirewallCase cases[] = {
      {"not listed", {}, {}, 0, {kDisabled, kNowEnabled}, true},
      {"listed and enabled", {}, {{kExe, true}}, 0, {kEnabled}, false},
      {"listed but disabled", {}, {{kExe, false}}, 0, {kDisabled, kNowEnabled}, true},
      {"another executable listed", {}, {{"/usr/bin/other", true}}, 0, {kDisabled, kNowEnabled}, true},
      {"thread already set up otherwise", {{"initializeThread", platform::kFirewallChangedMode}}, {}, 0,
       {kDisabled, kNowEnabled}, true},
      {"thread set-up fails", {{"initializeThread", kUnexpected}}, {}, -1,
       {"CoInitializeEx failed: 0x8000ffff\n"}, false},
      {"no firewall service", {{"createManager", platform::kFirewallClassNotRegistered}}, {}, -1,
       {"CoCreateInstance failed: 0x80040154\n", "WindowsFirewallInitialize failed: 0x80040154\n"}, false},
      {"no local policy", {{"localPolicy", kUnexpected}}, {}, -1,
       {"get_LocalPolicy failed: 0x8000ffff\n", "WindowsFirewallInitialize failed: 0x8000ffff\n"}, false},
      {"no current profile", {{"currentProfile", kUnexpected}}, {}, -1,
       {"get_CurrentProfile failed: 0x8000ffff\n", "WindowsFirewallInitialize failed: 0x8000ffff\n"}, false},
      {"list unreadable for the lookup", {{"authorizedApplications#1", kDenied}}, {}, 0,
       {"get_AuthorizedApplications failed: 0x80070005\n", "WindowsFirewallAppIsEnabled failed: 0x80070005\n"},
       false},
      {"enabled flag unreadable", {{"enabled", kUnexpected}}, {{kExe, true}}, 0,
       {"get_Enabled failed: 0x8000ffff\n", "WindowsFirewallAppIsEnabled failed: 0x8000ffff\n"}, false},
      {"list unreadable for the addition", {{"authorizedApplications#2", kDenied}}, {}, 0,
       {kDisabled, "get_AuthorizedApplications failed: 0x80070005\n"}, false},
      {"no new entry", {{"createApplication", kUnexpected}}, {}, 0,
       {kDisabled, "CoCreateInstance failed: 0x8000ffff\n"}, false},
      {"image name refused", {{"setProcessImageFileName", kUnexpected}}, {}, 0,
       {kDisabled, "put_ProcessImageFileName failed: 0x8000ffff\n"}, false},
      {"entry name refused", {{"setName", kUnexpected}}, {}, 0, {kDisabled, "put_Name failed: 0x8000ffff\n"}, false},
      {"addition refused without rights", {{"add", kDenied}}, {}, 0, {kDisabled, "Add failed: 0x80070005\n"}, false},
  };
  // Each case gets a fresh fake, so failures, listings and counters never carry over.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeFirewall firewall;
    firewall.failures = c.failures;
    firewall.listed = c.listed;
    std::vector<std::string> lines;
    // Every printed line is collected in order through the callback.
    FirewallException step(firewall, [&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(step.addFirewallException(kExe), c.result);
    EXPECT_EQ(lines, c.lines);
    // Every object the step obtained must have been released, whichever step failed.
    EXPECT_EQ(firewall.liveObjects, 0);
    EXPECT_EQ(firewall.threadSetUps, 0);  // undone exactly when it was done
    // ASSERT stops the case before added[0] is read when the count differs.
    ASSERT_EQ(firewall.added.size(), c.addsEntry ? 1u : 0u);
    if (c.addsEntry) {
      const FakeFirewall::Added& entry = firewall.added[0];
      EXPECT_EQ(entry.image, kExe);
      EXPECT_EQ(entry.name, "Quillmarsh_steup1.0.0.1");
      // The entry must cover all networks and any IP version and be enabled.
      EXPECT_TRUE(entry.allNetworks && entry.anyIpVersion && entry.enabled);
    }
  }
}

// Against the real system firewall, which this machine lacks, the step ends as in the "no firewall
// service" case: -1 and the same two lines.
TEST(FirewallExceptionTest, ThisMachineHasNoFirewallService) {
  std::vector<std::string> lines;
  FirewallException step(platform::systemFirewall(), [&](const std::string& line) { lines.push_back(line); });
  EXPECT_EQ(step.addFirewallException(kExe), -1);
  EXPECT_EQ(lines, (std::vector<std::string>{"CoCreateInstance failed: 0x80040154\n",
                                             "WindowsFirewallInitialize failed: 0x80040154\n"}));
}

}  // namespace
}  // namespace qm
