/*
 * Tests how a download address becomes a work-folder name and an installer file name, the check
 * that a name is one visible directory entry, and the temp-folder helpers that read TMPDIR. The
 * fixture points TMPDIR at a folder through a symlink, so tempFolder and prepareWorkFolder must
 * answer with the resolved path and a trailing slash. Each case runs in its own TempFolder and
 * puts the old TMPDIR back afterwards.
 */
#include "platform/Paths.h"
#include "platform/PrivateFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/TempFolder.h"

namespace fs = std::filesystem;
using namespace qm::platform;

struct NameCase {
  const char* url;
  const char* name;
  const char* version;
  const char* folder;
  const char* installer;
};

TEST(PathsTest, WorkFolderAndInstallerNamesFollowTheDownloadAddress) {
  const NameCase cases[] = {
      {"https://h/downloads/extra/kestrelio_setup.exe", "Quillmarsh Kestrelio", "5.0.0.0",
       "kestrelio_setup", "kestrelio_setup5.0.0.0.exe"},
      // Several dots: the folder stops at the first, the installer name at the last.
      {"http://h/a.b.c.exe", "P", "1", "a", "a.b.c1.exe"},
      // No file part: the folder takes the product's name.
      {"http://h/dir/", "Quillmarsh Kestrelio", "2", "Quillmarsh Kestrelio", "2.exe"},
      {"http://h/.hidden", "Prod", "3", "Prod", "3.exe"},
      // No dot at all: the whole segment.
      {"http://h/setup", "P", "4", "setup", "setup4.exe"},
  };
  // The ".hidden" case shows that a last segment starting with a dot counts as having no file
  // part: the folder falls back to the product name and the installer is just the version plus
  // ".exe", here "3.exe".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // The folder name takes the product name as its fallback, and the installer name takes the
    // version, which is appended before the last dot's extension, e.g. "setup" plus "4" gives
    // "setup4.exe".
    EXPECT_EQ(workFolderName(c.url, c.name), c.folder);
    EXPECT_EQ(installerFileName(c.url, c.version), c.installer);
  }
}

TEST(PathsTest, SafeFileNamesAreSingleVisibleEntries) {
  // "a..b" passes because inner dots are allowed, and 255 characters pass while 256 fail below,
  // which puts the length limit between the two.
  for (std::string name : {std::string("kestrelio_setup"), std::string("Quillmarsh Kestrelio"),
                           std::string("5.0.0.0"), std::string("a..b"), std::string(255, 'k')})
    EXPECT_TRUE(isSafeFileName(name)) << name;
  // Each one is refused: the empty name, names that are only dots or start with one, any forward
  // slash or backslash, an embedded NUL (the string is built with an explicit length of 3 so the
  // NUL is kept), and 256 characters.
  for (std::string name : {std::string(), std::string("."), std::string(".."),
                           std::string(".hidden"), std::string("a/b"), std::string("/"),
                           std::string("a\\b"), std::string("a\0b", 3), std::string(256, 'k')})
    EXPECT_FALSE(isSafeFileName(name)) << name;
}

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_ / "real");
    // TMPDIR goes through this link, so a correct result must name "real" and not "link".
    fs::create_directory_symlink(dir_ / "real", dir_ / "link");
    // An unset TMPDIR and an empty one are both saved as "", and TearDown then unsets the variable
    // in either case.
    old_ = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    setenv("TMPDIR", (dir_ / "link").c_str(), 1);
  }
  void TearDown() override {
    if (old_.empty()) unsetenv("TMPDIR"); else setenv("TMPDIR", old_.c_str(), 1);
  }
  qm::testing::TempFolder dir_;
  std::string old_;
};

TEST_F(TempDirTest, TempFolderIsCanonicalWithTrailingSlash) {
  // canonical also resolves any links in the system temp path itself, so the comparison holds
  // wherever TempFolder lives.
  EXPECT_EQ(tempFolder(), fs::canonical(dir_ / "real").string() + "/");
}

TEST_F(TempDirTest, PrepareWorkFolderCreatesAPrivateFolder) {
  std::string folder = prepareWorkFolder("http://h/x/kestrelio.exe", "K");
  EXPECT_EQ(folder, fs::canonical(dir_ / "real").string() + "/kestrelio/");
  EXPECT_TRUE(fs::is_directory(folder));
  // Exactly owner read, write and search, with nothing for group or others.
  EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
}

TEST_F(TempDirTest, AFileInTheWayGivesAFreshPrivateFolderAndStaysUntouched) {
  std::FILE* f = std::fopen((dir_ / "real" / "blocked").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  // A regular file already sits at the name the work folder would take.
  std::string folder = prepareWorkFolder("http://h/blocked.exe", "K");
  ASSERT_FALSE(folder.empty());
  // The answer must be a sibling whose name starts with "blocked." and not the blocked path
  // itself.
  EXPECT_EQ(folder.rfind(fs::canonical(dir_ / "real").string() + "/blocked.", 0), 0u) << folder;
  EXPECT_TRUE(isPrivateFolder(folder));
  // The file in the way must still be a regular file afterwards, neither removed nor turned into a
  // folder.
  EXPECT_TRUE(fs::is_regular_file(dir_ / "real" / "blocked"));
}
