/*
 * Tests ReadOnlyFile, which opens only an existing regular file, refusing a symlink, folder or
 * pipe at the path with an error code, and then reports its size and reads bytes at a given
 * offset. readAt answers the number of bytes read, fewer near the end and 0 at it.
 */
#include "platform/ReadOnlyFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "support/Files.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using qm::platform::ReadOnlyFile;

namespace {

TEST(ReadOnlyFile, ReadsARegularFileAtAnyPosition) {
  qm::testing::TempFolder tmp;
  qm::testing::writeFile(tmp / "a.bin", "0123456789");
  auto file = ReadOnlyFile::open((tmp / "a.bin").string());
  ASSERT_TRUE(file);
  EXPECT_EQ(file->size(), 10u);
  char buffer[8] = {};
  // readAt takes buffer, count and offset: 4 bytes from offset 3 of "0123456789" are "3456".
  EXPECT_EQ(file->readAt(buffer, 4, 3), 4);
  EXPECT_EQ(std::string(buffer, 4), "3456");
  // 8 bytes asked from offset 7, but only "789" is left, so 3 come back.
  EXPECT_EQ(file->readAt(buffer, 8, 7), 3);  // short at the end
  EXPECT_EQ(file->readAt(buffer, 8, 10), 0);
}

TEST(ReadOnlyFile, RefusesLinksFoldersPipesAndMissingFiles) {
  qm::testing::TempFolder tmp;
  qm::testing::writeFile(tmp / "target", "secret");
  fs::create_symlink(tmp / "target", tmp / "link");
  fs::create_directory(tmp / "folder");
  // A plain read-only open of a FIFO waits for a writer, so the test finishing at all shows the
  // pipe is refused without such a wait.
  ASSERT_EQ(::mkfifo((tmp / "pipe").c_str(), 0600), 0);
  const struct {
    const char* name;
    int error;
  } cases[] = {{"link", ELOOP}, {"folder", EINVAL}, {"pipe", EINVAL}, {"missing", ENOENT}};
  for (const auto& c : cases) {
    int error = 0;
    // ELOOP for the link shows the last symlink is not followed; folder and pipe both give EINVAL,
    // a missing file ENOENT.
    EXPECT_FALSE(ReadOnlyFile::open((tmp / c.name).string(), &error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

}  // namespace
