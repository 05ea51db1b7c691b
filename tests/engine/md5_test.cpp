#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "DownLoadImpl.h"
#include "TestSupport.h"

namespace qm {
void PrintTo(const DigestVerdict& verdict, std::ostream* out) { *out << toText(verdict); }
}  // namespace qm

namespace qm::test {
namespace {

constexpr const char* kAbc = "900150983cd24fb0d6963f7d28e17f72";
constexpr const char* kEmpty = "d41d8cd98f00b204e9800998ecf8427e";

class DigestTest : public ::testing::Test {
 protected:
  std::string file(const std::string& contents) {
    std::string path = scratch_ / "setup.exe";
    writeFile(path, contents);
    return path;
  }
  LogCapture log_;
  TempFolder scratch_;
};

TEST_F(DigestTest, MissingFileAnswersTheSystemCode) {
  std::string path = scratch_ / "absent.exe";
  EXPECT_EQ(CDownLoadImpl::checkMD5(path, kAbc, "", "1.0"), DigestVerdict::error(ENOENT));
  EXPECT_EQ(log_.count(" [Error] : Error opening file " + path + " ErrorCode 2"), 1u);
  EXPECT_FALSE(std::filesystem::exists(path + ".db"));
}

// The system refuses to open the file with EPERM, whose value is 1: an error verdict,
// never a match, and no marker that a later run could take for a checked file.
TEST_F(DigestTest, RefusedOpenIsAnErrorNotAMatch) {
  std::string path = file("abc");
  auto refuse = [](const char*) -> std::FILE* {
    errno = EPERM;
    return nullptr;
  };
  DigestVerdict verdict = CDownLoadImpl::checkMD5(path, kAbc, kAbc, "1.0", refuse);
  EXPECT_EQ(verdict, DigestVerdict::error(EPERM));
  EXPECT_FALSE(verdict.matched());
  EXPECT_EQ(toText(verdict), "error 1");
  EXPECT_FALSE(std::filesystem::exists(path + ".db"));
}

// Opened but unreadable (a folder opens for reading and fails on the first read; a file
// with no read permission would not do as root).
TEST_F(DigestTest, UnreadableFileIsAnErrorNotAMatch) {
  std::string path = scratch_ / "folder.exe";
  std::filesystem::create_directory(path);
  DigestVerdict verdict = CDownLoadImpl::checkMD5(path, kEmpty, kEmpty, "1.0");
  EXPECT_EQ(verdict, DigestVerdict::error(EISDIR));
  EXPECT_FALSE(std::filesystem::exists(path + ".db"));
  EXPECT_EQ(log_.count(" [Error] : Error reading file " + path + " ErrorCode " + std::to_string(EISDIR)), 1u);
}

struct DigestCase {
  const char* contents;
  const char* md5;
  const char* md5Extra;
  DigestVerdict expected;
};

TEST_F(DigestTest, MatchesEitherDigestExactly) {
  const DigestCase table[] = {
      {"abc", kAbc, "", DigestVerdict::match()},
      {"abc", "", kAbc, DigestVerdict::match()},
      {"abc", "900150983CD24FB0D6963F7D28E17F72", "", DigestVerdict::mismatch()},
      {"abc", "", "", DigestVerdict::mismatch()},
      {"abd", kAbc, kAbc, DigestVerdict::mismatch()},
      {"", kEmpty, "", DigestVerdict::match()},
  };
  for (const DigestCase& row : table) {
    EXPECT_EQ(CDownLoadImpl::checkMD5(file(row.contents), row.md5, row.md5Extra, "5.0.0.0"), row.expected)
        << row.contents << " " << row.md5 << " " << row.md5Extra;
  }
}

TEST_F(DigestTest, MarkerHoldsTheLastCheckedDigest) {
  std::string path = file("abc");
  CDownLoadImpl::checkMD5(path, "", "", "5.0.0.0");
  EXPECT_EQ(readFile(path + ".db"), std::string("5.0.0.0###") + kAbc);
  EXPECT_EQ(log_.count(" MD5 hash of file " + path + " is " + kAbc), 1u);

  writeFile(path, "");
  CDownLoadImpl::checkMD5(path, kAbc, "", "6.1");
  EXPECT_EQ(readFile(path + ".db"), std::string("6.1###") + kEmpty);
}

// Files larger than one read are hashed piece by piece; the digest must be the one of the
// whole file whatever the sizes of the pieces.
TEST_F(DigestTest, LargeFilesHashLikeOnePiece) {
  for (size_t size : {size_t{1} << 20, (size_t{1} << 20) + 1, size_t{3} * 1048576 + 12345}) {
    std::string contents = patternBytes(size, static_cast<uint32_t>(size));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    ASSERT_EQ(EVP_Digest(contents.data(), contents.size(), digest, &length, EVP_md5(), nullptr), 1);
    char hex[33];
    for (unsigned i = 0; i < length; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    EXPECT_TRUE(CDownLoadImpl::checkMD5(file(contents), hex, "", "1").matched()) << size;
  }
}

// A file past 4 GiB, sparse so it costs no disk: a size or a position kept in 32 bits
// would hash only its first megabyte or so. The digest was computed for this exact layout
// by two other tools (md5sum and openssl md5) when the test was written.
// Disabled because it is slow: hashing 4 GiB takes about 14 s here (MD5 alone is 6 to 7 s
// of one core; reading the holes adds as much again), too long for every run. Run it by
// hand after touching the digest code:
//   engine_tests --gtest_also_run_disabled_tests --gtest_filter='DigestTest.*FourGibibytes*'
TEST_F(DigestTest, DISABLED_FilePastFourGibibytesHashesWhole) {
  constexpr int64_t k4GiB = int64_t{1} << 32;
  std::string path = scratch_ / "large.exe";
  {
    std::ofstream file(path, std::ios::binary);
    file << "first bytes";
    file.seekp(k4GiB - 5);
    file << "across 4 GiB";
    file.seekp(k4GiB + 1048576 + 3);
    file << "last bytes";
    ASSERT_TRUE(file.good());
  }
  ASSERT_EQ(std::filesystem::file_size(path), static_cast<uintmax_t>(k4GiB + 1048576 + 13));
  const char* expected = "bca58ec368bc2c116a49a831d3eafc07";

  EXPECT_TRUE(CDownLoadImpl::checkMD5(path, expected, "", "7.0").matched());
  EXPECT_EQ(readFile(path + ".db"), std::string("7.0###") + expected);
}

}  // namespace
}  // namespace qm::test
