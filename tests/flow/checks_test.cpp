/*
 * Tests the folder resolution and the checks run before an install. The checks run against the
 * fixture's fake process list, disk space query, registry and service manager, and results are
 * read from the recording window's calls and the posted events. Each test builds a new
 * InstallChecks per call from the record, window and environment, so a fake changed between calls
 * gives a new answer. The window's path edit starts at root/Apps, and appending the product folder
 * name gives chosenFolder.
 */
#include <gtest/gtest.h>

#include "Common/InstallChecks.h"
#include "Common/UninstallValues.h"
#include "FlowTestSupport.h"

namespace qm::test {
namespace {

// One row: the folder text as typed, the product folder name, and the folder that
// resolveInstallFolder must return.
struct FolderCase {
  const char* text;
  const char* product;
  const char* expected;
};

TEST(ResolveInstallFolderTest, AppendsTheProductFolderUnlessTheTextHoldsIt) {
  const FolderCase cases[] = {
      {"/opt/Apps/Quillmarsh", "Quillmarsh Kestrelio", "/opt/Apps/Quillmarsh/Quillmarsh Kestrelio"},
      // Backslashes typed the Windows way become separators.
      {"\\opt\\Apps\\Quillmarsh", "Quillmarsh Kestrelio", "/opt/Apps/Quillmarsh/Quillmarsh Kestrelio"},
      // The name anywhere in the text, even in a parent, counts as there.
      {"/opt/Quillmarsh Kestrelio/sub", "Quillmarsh Kestrelio", "/opt/Quillmarsh Kestrelio/sub"},
      // Case-sensitive search.
      {"/opt/quillmarsh kestrelio", "Quillmarsh Kestrelio", "/opt/quillmarsh kestrelio/Quillmarsh Kestrelio"},
      // A trailing separator is not doubled.
      {"/opt/Apps/", "Quillmarsh Kestrelio", "/opt/Apps/Quillmarsh Kestrelio"},
      // An empty name counts as contained.
      {"/opt/Apps", "", "/opt/Apps"},
  };
  for (const auto& c : cases) {
    // Labels each failure with the typed text, so the failing row can be found.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(resolveInstallFolder(c.text, c.product), c.expected);
  }
}

class InstallChecksTest : public ::testing::Test, public FlowFixture {
 protected:
  // The path edit holds root/Apps, so every check that resolves the folder arrives at
  // root/Apps/Quillmarsh Kestrelio, which chosenFolder spells out.
  void SetUp() override {
    record = makeRecord("http://127.0.0.1:1/downloads/extra/kestrelio_setup.exe");
    folderText = (root / "Apps").string();
    window.texts[controls::kInstallFilePathEdit] = folderText;
  }
  // A new InstallChecks on each call, so it reads the record, window and environment as they are
  // at that moment.
  InstallChecks checks() { return InstallChecks(*record, window, environment); }
  std::string chosenFolder() const { return folderText + "/Quillmarsh Kestrelio"; }
  // Writes the list as the multi-string value under the Session Manager key in the local machine
  // hive. An ASSERT in a void helper ends only the helper, not the test.
  void setPending(const std::vector<std::string>& operations) {
    ASSERT_TRUE(registry.writeMultiString(platform::Hive::LocalMachine, kSessionManagerKey,
                                          kPendingFileRenameOperations, operations));
  }

  std::unique_ptr<CConfigure> record;
  std::string folderText;
};

// The lowercase variant does not count: the check returns true and shows no box. Only the
// exact-case name gives false with box 3.
TEST_F(InstallChecksTest, RunningProductIsFoundOnlyUnderItsExactName) {
  processes.processes = {{10, "bash"}, {11, "redudirerirev.exe"}};
  EXPECT_TRUE(checks().AppIsRunning());
  EXPECT_TRUE(window.callsStartingWith("box").empty());

  processes.processes.push_back({12, "RedUdireRirev.exe"});
  EXPECT_FALSE(checks().AppIsRunning());
  EXPECT_EQ(window.callsStartingWith("box"), std::vector<std::string>{"box 3"});
}

// When the process list cannot be read, the check returns false and makes no window call at all.
TEST_F(InstallChecksTest, UnreadableProcessListStopsWithoutABox) {
  processes.readable = false;
  EXPECT_FALSE(checks().AppIsRunning());
  EXPECT_TRUE(window.calls().empty());
}

// The limit is strict: exactly kRequiredFreeBytes fails with box 11, and one byte more passes. A
// failed query fails even with 1 TiB reported, which adds a second box.
TEST_F(InstallChecksTest, MoreThan300MiBAreNeeded) {
  diskSpace.bytes = kRequiredFreeBytes;
  EXPECT_FALSE(checks().checkDiskSpace());
  EXPECT_EQ(window.callsStartingWith("box"), std::vector<std::string>{"box 11"});
  // The query is about the folder the product will go to.
  EXPECT_EQ(diskSpace.lastPath, chosenFolder());

  diskSpace.bytes = kRequiredFreeBytes + 1;
  EXPECT_TRUE(checks().checkDiskSpace());

  diskSpace.succeeds = false;
  diskSpace.bytes = uint64_t{1} << 40;
  EXPECT_FALSE(checks().checkDiskSpace());
  EXPECT_EQ(window.callsStartingWith("box").size(), 2u);
}

// The recorded order matters: the field is set before the edit text, then both layouts switch to
// page 1 and the close button is enabled.
TEST_F(InstallChecksTest, PreparedFolderIsCreatedFixedAndShownWithTheProgressPage) {
  ASSERT_TRUE(checks().prepareInstallFolder());
  EXPECT_TRUE(std::filesystem::is_directory(chosenFolder()));
  EXPECT_EQ(window.installFolder(), chosenFolder());
  EXPECT_EQ(window.calls(), (std::vector<std::string>{
                                "field installFolder=" + chosenFolder(),
                                "text install_file_path_edit=" + chosenFolder(),
                                "page main_tablayout=1", "page page_layout=1", "enable closebtn"}));
  EXPECT_TRUE(events.events().empty());
}

// A file at root/Apps blocks creation. The only call is box 4, so nothing is set or shown before
// the failure.
TEST_F(InstallChecksTest, FolderThatCannotBeCreatedRaisesPathError) {
  writeFile((root / "Apps").string(), "a file in the way");
  EXPECT_FALSE(checks().prepareInstallFolder());
  EXPECT_EQ(window.calls(), std::vector<std::string>{"box 4"});
}

// Box 11 and no folder show that the space check runs before the folder is made.
TEST_F(InstallChecksTest, NoRoomStopsBeforeTheFolderIsMade) {
  diskSpace.bytes = 1;
  EXPECT_FALSE(checks().prepareInstallFolder());
  EXPECT_FALSE(std::filesystem::exists(chosenFolder()));
  EXPECT_EQ(window.calls(), std::vector<std::string>{"box 11"});
}

// In the first list the entries stop at the first empty text, so folder " 1" is not pending. In
// the second list both folder and folder " 1" are pending, so the first free number is 2.
TEST_F(InstallChecksTest, PendingFolderMovesToTheFirstFreeNumberedAlternative) {
  const std::string folder = chosenFolder();
  // Sources and targets alike; the entries after the empty text are not part of the list.
  setPending({"/var/tmp/x", folder + "/RedUdireRirev.exe", "", folder + " 1/a.dll", "",
              folder + " 2/ignored"});
  EXPECT_TRUE(checks().isPendingRename(folder));
  EXPECT_FALSE(checks().isPendingRename(folder + " 1"));

  setPending({folder + "/RedUdireRirev.exe", folder + " 1/a.dll", ""});
  ASSERT_TRUE(checks().prepareInstallFolder());
  EXPECT_EQ(window.installFolder(), folder + " 2");
  EXPECT_EQ(events.summary(), std::vector<std::string>{"ProcessNeedRestartSign:"});
  EXPECT_EQ(events.events()[0].category, "DownloaderInfo00");
  // The alternative is left for the product's installer to create.
  EXPECT_FALSE(std::filesystem::exists(folder + " 2"));
  // From now on the folder field gives the same folder.
  EXPECT_EQ(resolveInstallFolder(window), folder + " 2");
}

// A match needs the folder followed by '/'. Folder " 10/x" does not name folder " 1", and the bare
// folder entry does not name the folder.
TEST_F(InstallChecksTest, PendingMatchNeedsTheWholeFolderName) {
  const std::string folder = chosenFolder();
  // "... Kestrelio 10/" does not name "... Kestrelio 1/", nor does the folder without '/'.
  setPending({folder + " 10/x", folder, ""});
  EXPECT_FALSE(checks().isPendingRename(folder + " 1"));
  EXPECT_FALSE(checks().isPendingRename(folder));
}

// Software id 6 names the running service. The fake reports it stopped on the second query, after
// a single stop request.
TEST_F(InstallChecksTest, ProductServiceIsStoppedByItsSoftwareId) {
  record->softwareId = 6;
  services.services["QuillmarshWinAdService"] = platform::ServiceState::Running;
  services.queriesUntilStopped = 2;
  EXPECT_EQ(checks().stopProductService(), 0);
  EXPECT_EQ(services.stopRequests, 1);
  EXPECT_EQ(services.services["QuillmarshWinAdService"], platform::ServiceState::Stopped);

  // Absent: a failure code, and the caller goes on regardless.
  record->softwareId = 105;
  EXPECT_EQ(checks().stopProductService(), platform::kServiceNotFound);

  // A product without a service: nothing to do, nothing asked.
  record->softwareId = 96;
  // With the service manager unavailable, id 96 still returns 0 and adds no stop request.
  services.managerAvailable = false;
  EXPECT_EQ(checks().stopProductService(), 0);
  EXPECT_EQ(services.stopRequests, 1);
}

// Values are read and written under the Uninstall key named after the product, in the local
// machine hive.
TEST_F(InstallChecksTest, UninstallValuesLiveUnderTheProductsKey) {
  std::string text;
  EXPECT_FALSE(readUninstallValue(registry, "Quillmarsh Kestrelio", "RequestTooMuchTimes", &text));
  ASSERT_TRUE(writeUninstallValue(registry, "Quillmarsh Kestrelio", "RequestTooMuchTimes", "3"));
  ASSERT_TRUE(readUninstallValue(registry, "Quillmarsh Kestrelio", "RequestTooMuchTimes", &text));
  EXPECT_EQ(text, "3");
  EXPECT_TRUE(registry.readString(platform::Hive::LocalMachine,
                                  "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quillmarsh Kestrelio",
                                  "RequestTooMuchTimes", &text));

  // 129 characters fit the reader's buffer with the terminator; 130 do not.
  ASSERT_TRUE(writeUninstallValue(registry, "P", "v", std::string(129, '7')));
  EXPECT_TRUE(readUninstallValue(registry, "P", "v", &text));
  ASSERT_TRUE(writeUninstallValue(registry, "P", "v", std::string(130, '7')));
  EXPECT_FALSE(readUninstallValue(registry, "P", "v", &text));
}

}  // namespace
}  // namespace qm::test
