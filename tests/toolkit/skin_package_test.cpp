/*
 * Checks SkinPackage, the zip-backed store that layouts and images are read from. Lookups ignore
 * case, accept backslashes for forward slashes and drop a leading slash, while folder entries are
 * not files. Damaged archives are refused at open and damaged entries at read, each with a
 * message. The tests also show that open keeps its own copy of the bytes, that the first of two
 * case-equal names wins, and that read can run on several threads at once; makeZip builds archive
 * bytes and makeSkin opens them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "ZipFixture.h"
#include "toolkit/SkinPackage.h"

namespace qm::ui {
namespace {

using test::makeSkin;
using test::makeZip;

TEST(SkinPackage, FindsEntriesWhateverTheCaseAndSeparator) {
  auto skin = makeSkin({{"skin/", ""},
                        {"skin/button_Min.png", "MIN"},
                        {"language/language_english.xml", "<Label/>"},
                        {"InstallMainWnd.xml", "<Window/>"}});
  ASSERT_TRUE(skin);
  const struct {
    const char* asked;
    const char* content;
  } cases[] = {
      {"skin\\button_min.png", "MIN"},
      {"skin/button_Min.png", "MIN"},
      {"SKIN\\BUTTON_MIN.PNG", "MIN"},
      {"/skin/button_min.png", "MIN"},
      {"language\\Language_English.xml", "<Label/>"},
      {"installmainwnd.xml", "<Window/>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    EXPECT_TRUE(skin->contains(c.asked));
    const auto content = skin->read(c.asked);
    ASSERT_TRUE(content.has_value());
    EXPECT_EQ(*content, c.content);
  }
}

TEST(SkinPackage, MissingEntriesAreReportedMissing) {
  auto skin = makeSkin({{"skin/", ""}, {"skin/logo.png", "LOGO"}});
  ASSERT_TRUE(skin);
  // Each name must be absent: a wrong extension, a missing folder prefix, the folder itself with
  // and without its slash, the empty name, and a path below an existing folder.
  for (const char* name : {"skin/logo.jpg", "logo.png", "skin", "skin/", "", "skin/anima/4.png"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(skin->contains(name));
    std::string error;
    EXPECT_FALSE(skin->read(name, &error).has_value());
    EXPECT_NE(error.find("not in the skin package"), std::string::npos) << error;
  }
  // Folders are structure, not files.
  EXPECT_EQ(skin->entryNames(), std::vector<std::string>{"skin/logo.png"});
}

TEST(SkinPackage, EmptyEntryIsPresentAndEmpty) {
  auto skin = makeSkin({{"empty.txt", ""}});
  ASSERT_TRUE(skin);
  const auto content = skin->read("EMPTY.TXT");
  ASSERT_TRUE(content.has_value());
  EXPECT_TRUE(content->empty());
}

TEST(SkinPackage, BinaryContentComesBackExactly) {
  std::string binary;
  // The 70000 bytes include zero bytes, so read must return content by its length and not stop at
  // the first zero.
  for (int i = 0; i < 70000; ++i) binary.push_back(static_cast<char>((i * 7919) & 0xFF));
  auto skin = makeSkin({{"skin/gif/1.png", binary}});
  ASSERT_TRUE(skin);
  EXPECT_EQ(skin->read("skin\\gif\\1.png"), binary);
}

TEST(SkinPackage, DamagedArchivesGiveAClearError) {
  const auto good = makeZip({{"a.xml", "<Label/>"}});
  // The inputs are the first half of a valid archive, arbitrary bytes, nothing at all, and a valid
  // archive missing its final byte. rfind with position 0 checks that each message starts with
  // "skin package: ".
  std::vector<unsigned char> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  std::vector<unsigned char> noise(512);
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<unsigned char>(i * 31 + 7);
  std::vector<unsigned char> lastByteGone(good.begin(), good.end() - 1);

  const struct {
    const char* what;
    std::vector<unsigned char> bytes;
  } cases[] = {{"empty", {}}, {"truncated", truncated}, {"noise", noise}, {"short end record", lastByteGone}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_EQ(SkinPackage::open(c.bytes, &error), nullptr);
    EXPECT_EQ(error.rfind("skin package: ", 0), 0u) << error;
  }
}

TEST(SkinPackage, DamagedEntryIsNotReturnedAsContent) {
  const std::string content = "<VerticalLayout name=\"original\"/>";
  // A stored entry keeps its content uncompressed, so std::search can find it verbatim. Changing
  // one byte damages the data but leaves the directory intact, so open still succeeds and only
  // read fails.
  auto bytes = makeZip({{"page.xml", content, /*stored=*/true}});
  const auto at = std::search(bytes.begin(), bytes.end(), content.begin(), content.end());
  ASSERT_NE(at, bytes.end());
  *(at + 5) ^= 0x20;  // the checksum no longer matches

  std::string error;
  auto skin = SkinPackage::open(bytes, &error);
  ASSERT_TRUE(skin) << error;
  EXPECT_TRUE(skin->contains("page.xml"));
  EXPECT_FALSE(skin->read("page.xml", &error).has_value());
  EXPECT_NE(error.find("damaged"), std::string::npos) << error;
}

TEST(SkinPackage, KeepsItsOwnCopyOfTheBytes) {
  auto bytes = makeZip({{"a.txt", "alpha"}});
  std::string error;
  auto skin = SkinPackage::open(bytes, &error);
  ASSERT_TRUE(skin);
  // Zeroing the caller's buffer after open must not affect what the package returns.
  std::fill(bytes.begin(), bytes.end(), 0);
  EXPECT_EQ(skin->read("a.txt"), "alpha");
}

TEST(SkinPackage, FirstOfTwoNamesDifferingOnlyInCaseWins) {
  // Both names map to the same lookup key, and the entry that comes first in the archive is the
  // one returned.
  auto skin = makeSkin({{"Skin/Logo.png", "first"}, {"skin/logo.png", "second"}});
  ASSERT_TRUE(skin);
  EXPECT_EQ(skin->read("SKIN/LOGO.PNG"), "first");
}

TEST(SkinPackage, ConcurrentReadsAllSucceed) {
  std::vector<test::ZipEntry> entries;
  for (int i = 0; i < 8; ++i) entries.push_back({"skin/light_gif/" + std::to_string(i) + ".png", std::string(20000, static_cast<char>('a' + i))});
  auto skin = makeSkin(entries);
  ASSERT_TRUE(skin);
  std::atomic<int> wrong{0};
  std::vector<std::thread> readers;
  // Four threads run 50 reads each, with (round + t) % 8 spreading them over the entries. For
  // example, thread 3 in round 6 reads entry 1. Mismatches are counted in an atomic because every
  // thread increments it.
  for (int t = 0; t < 4; ++t) {
    readers.emplace_back([&, t] {
      for (int round = 0; round < 50; ++round) {
        const int i = (round + t) % 8;
        const auto got = skin->read("SKIN\\LIGHT_GIF\\" + std::to_string(i) + ".PNG");
        if (!got || *got != std::string(20000, static_cast<char>('a' + i))) ++wrong;
      }
    });
  }
  for (auto& reader : readers) reader.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace qm::ui
