/*
 * Tests SkinFolder, which serves the files under a directory as named entries. Lookups ignore case
 * and accept backslash or slash, while entryNames lists the stored names with forward slashes.
 * Entries reached through a symbolic link or "..", both outside the folder, are refused and left
 * out of the listing. Opening a regular file or a missing path yields null, with an error that
 * names the path.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "SkinFolder.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace {

using qm::preview::SkinFolder;
using qm::testing::TempFolder;
namespace fs = std::filesystem;

TEST(SkinFolder, ReadsEntriesWhateverTheCaseAndSeparator) {
  TempFolder folder;
  fs::create_directories(folder / "skin");
  qm::testing::writeFile(folder / "skin/button_Min.png", "min");
  std::string error;
  auto skin = SkinFolder::open(folder.path(), &error);
  ASSERT_NE(skin, nullptr) << error;
  EXPECT_EQ(skin->read("skin\\button_min.png"), "min");
  EXPECT_EQ(skin->read("SKIN/BUTTON_MIN.PNG"), "min");
  EXPECT_EQ(skin->entryNames(), std::vector<std::string>{"skin/button_Min.png"});
  // A missing entry reads as empty and fills the error with the requested name.
  EXPECT_FALSE(skin->read("skin/other.png", &error));
  EXPECT_NE(error.find("skin/other.png"), std::string::npos);
}

TEST(SkinFolder, NeverReachesOutsideItsFolder) {
  TempFolder outside, folder;
  qm::testing::writeFile(outside / "secret.txt", "secret");
  fs::create_directories(outside / "dir");
  qm::testing::writeFile(outside / "dir/inner.txt", "inner");
  // One link points at a file and one at a directory, both outside the folder.
  fs::create_symlink(outside / "secret.txt", folder / "linked.txt");
  fs::create_directory_symlink(outside / "dir", folder / "linkeddir");
  auto skin = SkinFolder::open(folder.path(), nullptr);
  ASSERT_NE(skin, nullptr);
  EXPECT_FALSE(skin->read("linked.txt"));
  EXPECT_FALSE(skin->read("linkeddir/inner.txt"));
  EXPECT_FALSE(skin->read("../" + outside.path().filename().string() + "/secret.txt"));
  // Neither link is listed, so the listing matches what read allows.
  EXPECT_TRUE(skin->entryNames().empty());
}

TEST(SkinFolder, RefusesWhatIsNoFolder) {
  TempFolder folder;
  qm::testing::writeFile(folder / "file", "x");
  std::string error;
  EXPECT_EQ(SkinFolder::open(folder / "file", &error), nullptr);
  EXPECT_EQ(SkinFolder::open(folder / "absent", &error), nullptr);
  EXPECT_NE(error.find("absent"), std::string::npos);
}

}  // namespace
