/*
 * Tests privateFolder, which answers a folder under a parent that only the current user owns and
 * can enter, and openOwnFileToAppend, which opens a file in a shared folder only when it is the
 * user's own single-named regular file. Each test works in a fresh TempFolder; parent() is its
 * canonical path with a trailing slash, the form privateFolder is given and echoes back. An entry
 * that is unsafe at the wanted name is never changed; a fresh folder with a dotted suffix is made
 * beside it instead. Cases that need a second owner run only as root.
 */
#include "platform/PrivateFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/Files.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using qm::platform::isPrivateFolder;
using qm::platform::privateFolder;

namespace {

class PrivateFolderTest : public ::testing::Test {
 protected:
  // canonical resolves links in the temp path, so the string can be compared with what
  // privateFolder returns.
  std::string parent() const { return fs::canonical(tmp_.path()).string() + "/"; }
  fs::path wanted() const { return fs::path(parent()) / "work"; }

  qm::testing::TempFolder tmp_;
};

TEST_F(PrivateFolderTest, AMissingFolderIsMadeForTheUserAlone) {
  // The answer keeps the trailing-slash form of the parent it was given.
  EXPECT_EQ(privateFolder(parent(), "work"), wanted().string() + "/");
  EXPECT_EQ(fs::status(wanted()).permissions(), fs::perms::owner_all);
  EXPECT_TRUE(isPrivateFolder(wanted()));
}

TEST_F(PrivateFolderTest, TheUsersOwnFolderIsKeptWithItsFilesForTheNextRun) {
  fs::create_directory(wanted());
  // The folder starts as 0755: the user's own, readable and searchable by others but writable by
  // nobody else.
  fs::permissions(wanted(), fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read |
                                fs::perms::group_exec | fs::perms::others_exec);
  // A file left from an earlier run must survive the call.
  qm::testing::writeFile(wanted() / "setup.exe.xml", "task info");
  EXPECT_EQ(privateFolder(parent(), "work"), wanted().string() + "/");
  EXPECT_EQ(qm::testing::readFile(wanted() / "setup.exe.xml"), "task info");
  // The folder is kept rather than replaced, but its mode is narrowed from 0755 to 0700.
  EXPECT_EQ(fs::status(wanted()).permissions(), fs::perms::owner_all) << "closed to readers too";
}

// Folders someone else could write or swap: each gives way to a fresh private folder,
// and what stands at the wanted name is left as it is.
TEST_F(PrivateFolderTest, AFolderOthersCanWriteOrALinkIsReplacedByAFreshOne) {
  // Target of the directory link; it must still be empty at the end, showing nothing was created
  // through the link.
  fs::path elsewhere = tmp_ / "elsewhere";
  fs::create_directory(elsewhere);
  const struct {
    const char* name;
    void (*plant)(const fs::path& at, const fs::path& elsewhere);
  } cases[] = {
      {"world-writable",
       [](const fs::path& at, const fs::path&) {
         fs::create_directory(at);
         // perms::all is 0777, so anyone could add or swap entries.
         fs::permissions(at, fs::perms::all);
       }},
      {"group-writable",
       [](const fs::path& at, const fs::path&) {
         fs::create_directory(at);
         // 0770: the group may write, which is refused just like world-writable.
         fs::permissions(at, fs::perms::owner_all | fs::perms::group_all);
       }},
      {"link to a folder",
       [](const fs::path& at, const fs::path& target) { fs::create_directory_symlink(target, at); }},
      {"dangling link",
       [](const fs::path& at, const fs::path&) { fs::create_symlink("/nonexistent/x", at); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own name, so a replacement made for one case cannot be mistaken for
    // another's.
    const std::string name = std::string("work-") + c.name;
    const fs::path at = fs::path(parent()) / name;
    c.plant(at, elsewhere);
    // symlink_status looks at the entry itself and not what a link points to, so the later check
    // shows the planted entry was left unchanged.
    const auto before = fs::symlink_status(at).permissions();

    std::string folder = privateFolder(parent(), name);
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder, at.string() + "/");
    // The replacement is named after the wanted path followed by a dot and more text, e.g.
    // "work-group-writable.xyz" beside "work-group-writable".
    EXPECT_EQ(folder.rfind(at.string() + ".", 0), 0u) << folder;
    EXPECT_TRUE(isPrivateFolder(folder));
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
    // The same process keeps using the same replacement.
    EXPECT_EQ(privateFolder(parent(), name), folder);
    EXPECT_EQ(fs::symlink_status(at).permissions(), before);
  }
  // Nothing was written through the link into its target.
  EXPECT_TRUE(fs::is_empty(elsewhere));
}

TEST_F(PrivateFolderTest, AFolderOwnedBySomeoneElseIsReplaced) {
  // Giving a folder to another owner with chown needs root, so the case is skipped otherwise.
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
  fs::create_directory(wanted());
  fs::permissions(wanted(), fs::perms::owner_all);
  // After the chown the folder is 0700 but owned by someone else, so the current user cannot use
  // it.
  ASSERT_EQ(chown(wanted().c_str(), 65534, 65534), 0);
  std::string folder = privateFolder(parent(), "work");
  EXPECT_NE(folder, wanted().string() + "/");
  EXPECT_TRUE(isPrivateFolder(folder));
}

TEST_F(PrivateFolderTest, OwnFilesInASharedFolderAreAppendedNeverThroughAnotherName) {
  const fs::path trace = fs::path(parent()) / "trace.log";
  for (const char* line : {"one\n", "two\n"}) {
    // Opened twice in a row: the second open must add after "one\n" and not truncate the file.
    std::FILE* file = qm::platform::openOwnFileToAppend(trace.string());
    ASSERT_TRUE(file);
    std::fputs(line, file);
    std::fclose(file);
  }
  EXPECT_EQ(qm::testing::readFile(trace), "one\ntwo\n");
  // A file it creates is 0600, readable and writable by the owner only.
  EXPECT_EQ(fs::status(trace).permissions(), fs::perms::owner_read | fs::perms::owner_write);

  // What someone else may have planted under the name: a link (dangling or not) or a
  // second name of another file. None is written to, none is replaced.
  const fs::path victim = fs::path(parent()) / "victim";
  qm::testing::writeFile(victim, "keep");
  fs::create_symlink(victim, fs::path(parent()) / "link.log");
  fs::create_symlink(fs::path(parent()) / "absent", fs::path(parent()) / "dangling.log");
  // A hard link gives victim a second name; a check on ownership alone would pass, so the link
  // count must also be checked.
  fs::create_hard_link(victim, fs::path(parent()) / "hard.log");
  for (const char* name : {"link.log", "dangling.log", "hard.log"}) {
    // Each planted name is refused with nullptr; following the link or writing through the second
    // name would change victim.
    EXPECT_EQ(qm::platform::openOwnFileToAppend((fs::path(parent()) / name).string()), nullptr)
        << name;
  }
  EXPECT_EQ(qm::testing::readFile(victim), "keep");
  // Opening the dangling link must not create the file it points to.
  EXPECT_FALSE(fs::exists(fs::path(parent()) / "absent"));
}

TEST_F(PrivateFolderTest, SomeoneElsesFileInASharedFolderIsNotAppended) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  const fs::path theirs = fs::path(parent()) / "theirs.log";
  qm::testing::writeFile(theirs, "theirs");
  ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
  // The file belongs to another user, so it is refused even though root could write to it, and its
  // text stays as it was.
  EXPECT_EQ(qm::platform::openOwnFileToAppend(theirs.string()), nullptr);
  EXPECT_EQ(qm::testing::readFile(theirs), "theirs");
}

}  // namespace
