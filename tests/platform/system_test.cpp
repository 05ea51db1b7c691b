// Disk space, network state, machine kind and the shell.
#include <sys/statvfs.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/DiskSpace.h"
#include "platform/NetworkState.h"
#include "platform/ProcessLaunch.h"
#include "platform/Shell.h"
#include "platform/SystemArch.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using namespace qm::platform;
using qm::testing::TempFolder;

namespace {

// The nested target does not exist. freeBytes must report the space of the nearest existing folder
// without creating anything, as the next check confirms.
TEST(DiskSpaceTest, AFolderStillToBeCreatedGetsTheSpaceOfItsNearestExistingParent) {
  TempFolder folder;
  StatvfsDiskSpace disk;
  uint64_t deep = 0;
  ASSERT_TRUE(disk.freeBytes(folder / "Quill App/Kestrelio/bin", &deep));
  EXPECT_FALSE(fs::exists(folder / "Quill App"));
  // Measured independently of the code under test.
  auto expected = fs::space(folder.path()).available;
  // The 64 MiB tolerance lets free space change between the two readings.
  EXPECT_NEAR(static_cast<double>(deep), static_cast<double>(expected), 64.0 * 1024 * 1024);
  EXPECT_GT(deep, 0u);
}

// A failed call must leave the output value as it was, so the 7 survives.
TEST(DiskSpaceTest, AnEmptyPathFails) {
  StatvfsDiskSpace disk;
  uint64_t bytes = 7;
  EXPECT_FALSE(disk.freeBytes("", &bytes));
  EXPECT_EQ(bytes, 7u);
}

TEST(NetworkStateTest, ConnectedNeedsAnInterfaceThatIsUpNotLoopbackAndAddressed) {
  struct Case {
    std::vector<InterfaceInfo> interfaces;
    bool connected;
  };
  // Fields are name, up, loopback and hasAddress. Loopback alone, a down interface or one without
  // an address is not connected. Only the up, addressed, non-loopback wlan0 makes the last case
  // true.
  const Case cases[] = {
      {{}, false},
      {{{"lo", true, true, true}}, false},
      {{{"eth0", false, false, true}}, false},
      {{{"eth0", true, false, false}}, false},
      {{{"lo", true, true, true}, {"wlan0", true, false, true}}, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(n++);
    EXPECT_EQ(anyConnectedInterface(c.interfaces), c.connected);
  }
}

TEST(NetworkStateTest, TheLoopbackInterfaceIsListedAsSuch) {
  auto interfaces = listInterfaces();
  const InterfaceInfo* lo = nullptr;
  for (const auto& entry : interfaces) {
    if (entry.name == "lo") lo = &entry;
  }
  // Some network namespaces have no loopback interface, so the test skips instead of failing.
  if (!lo) GTEST_SKIP() << "no loopback interface in this network namespace";
  EXPECT_TRUE(lo->up);
  EXPECT_TRUE(lo->loopback);
  EXPECT_TRUE(lo->hasAddress);
  // Each name once, though getifaddrs lists one record per address.
  int count = 0;
  // An interface with several addresses must still appear once, which this count proves.
  for (const auto& entry : interfaces) count += entry.name == "lo";
  EXPECT_EQ(count, 1);
}

TEST(SystemArchTest, SixtyFourBitMachines) {
  // Only exact names are accepted: upper case, a trailing space and the empty string are rejected.
  for (const char* machine : {"x86_64", "aarch64", "ppc64le", "riscv64", "s390x"}) {
    EXPECT_TRUE(isSixtyFourBitMachine(machine)) << machine;
  }
  for (const char* machine : {"i686", "i386", "armv7l", "", "X86_64 "}) {
    EXPECT_FALSE(isSixtyFourBitMachine(machine)) << machine;
  }
  // Assigning isWow64 to Wow64Probe checks that it fits the probe's signature.
  Wow64Probe probe = &isWow64;
  // A 64-bit build can only be running on a 64-bit kernel.
  if (sizeof(void*) == 8) {
    EXPECT_TRUE(probe());
  }
}

TEST(ShellTest, OnlyWebAddressesAreOpened) {
  struct Case {
    const char* url;
    bool web;
  };
  // Only http or https with something after "//" passes, and the scheme's case is ignored.
  // Option-like text, paths and other schemes are refused.
  const Case cases[] = {{"https://www.example.test/kestrelio?lang=en", true},
                        {"HTTP://host/", true},
                        {"http://", false},
                        {"file:///etc/passwd", false},
                        {"--help", false},
                        {"/usr/bin/xterm", false},
                        {"javascript:alert(1)", false},
                        {"", false}};
  for (const auto& c : cases) EXPECT_EQ(isWebAddress(c.url), c.web) << c.url;
}

TEST(ShellTest, TheOpenerGetsTheAddressAsItsOnlyArgument) {
  TempFolder folder;
  // The opener writes the arguments it received, joined by '|', into "seen" beside itself.
  std::string opener = folder.write("opener", "#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/seen\"\n", true);
  XdgUrlOpener urls(PosixProcessLauncher::instance(), opener);
  // The space, '&' and "$(id)" would be split or expanded by a shell. Arriving intact as one
  // argument shows the URL is passed as a single argument vector entry.
  const std::string url = "https://www.example.test/a b?x=1&y=$(id)";
  ASSERT_TRUE(urls.openUrl(url));
  std::string seen;
  // The opener runs on its own, so the test polls for up to 300 × 10 ms = 3 s.
  for (int i = 0; i < 300 && seen.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    seen = folder.read("seen");
  }
  EXPECT_EQ(seen, url + "|");

  // A non-web address is refused, and a missing opener program also makes openUrl return false.
  EXPECT_FALSE(urls.openUrl("file:///bin/sh"));
  XdgUrlOpener missing(PosixProcessLauncher::instance(), folder / "no-opener");
  EXPECT_FALSE(missing.openUrl(url));
}

TEST(ShellTest, CreateFolderWithParents) {
  TempFolder folder;
  EXPECT_TRUE(createFolderWithParents(folder / "a/b/Quill App"));
  EXPECT_TRUE(fs::is_directory(folder / "a/b/Quill App"));
  EXPECT_TRUE(createFolderWithParents(folder / "a/b/Quill App"));  // already there
  folder.write("file", "x");
  // Fails when a path component is a regular file, when the target itself is a file, or when the
  // path is empty.
  EXPECT_FALSE(createFolderWithParents(folder / "file/sub"));
  EXPECT_FALSE(createFolderWithParents(folder / "file"));
  EXPECT_FALSE(createFolderWithParents(""));
}

}  // namespace
