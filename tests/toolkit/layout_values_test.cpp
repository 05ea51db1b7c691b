/*
 * Checks the parsers that turn attribute text into values: integers, booleans, colours, sizes,
 * rectangles, image descriptors and attribute lists, plus UTF-8 character helpers and package
 * entry-name normalisation. Each parser returns an empty optional for malformed text instead of a
 * default, and the attribute-list parser also reports through a flag whether it reached the end.
 */
#include <gtest/gtest.h>

#include "toolkit/LayoutValues.h"

namespace qm::ui {
namespace {

// Surrounding spaces and one leading sign are allowed and the full 32-bit range is accepted;
// 2147483648 overflows and is rejected, as are units, decimals and hex.
TEST(LayoutValues, Integers) {
  const struct {
    const char* text;
    std::optional<int> expected;
  } cases[] = {
      {"28", 28},         {"-1", -1},   {"+7", 7},          {" 12 ", 12},         {"0", 0},
      {"2147483647", 2147483647},       {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},     {"", std::nullopt}, {"-", std::nullopt},  {"+-3", std::nullopt},
      {"12px", std::nullopt},           {"1.5", std::nullopt}, {"0x10", std::nullopt}, {"abc", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseInteger(c.text), c.expected);
  }
}

// Only the exact lower-case text counts: case changes, digits, "yes", surrounding spaces and empty
// text are all false.
TEST(LayoutValues, OnlyTheExactTextTrueIsTrue) {
  EXPECT_TRUE(parseBoolean("true"));
  for (const char* text : {"false", "TRUE", "True", "1", "yes", " true", ""}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parseBoolean(text));
  }
}

// One leading # is optional and the hex digits are read as a plain number, so fewer than eight
// digits leave the high bytes zero ("#1" is 0x1); nine digits, non-hex characters, spaces or a
// second # are rejected.
TEST(LayoutValues, Colors) {
  const struct {
    const char* text;
    std::optional<UIColor> expected;
  } cases[] = {
      {"#FF386382", 0xFF386382u}, {"FF386382", 0xFF386382u},   {"#ff28bf74", 0xFF28BF74u},
      {"#e6e6e6", 0x00E6E6E6u},  // six digits: alpha stays 0
      {"#0ab3cb", 0x000AB3CBu},  {"#FFFFFFFF", 0xFFFFFFFFu},   {"#1", 0x1u},
      {"#", std::nullopt},       {"", std::nullopt},           {"#FFFFFFFFF", std::nullopt},
      {"#GG0000", std::nullopt}, {"#ff 00 00", std::nullopt},  {"##ffffff", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseColor(c.text), c.expected);
  }
}

// A size needs exactly two and a rectangle exactly four comma-separated integers; a space after a
// comma is allowed, while empty fields, other separators and extra or missing parts are rejected.
TEST(LayoutValues, SizesAndRectangles) {
  EXPECT_EQ(parseSize("650,560"), (UISize{650, 560}));
  EXPECT_EQ(parseSize("300, 250"), (UISize{300, 250}));
  EXPECT_EQ(parseRect("30,20,30,20"), (UIRect{30, 20, 30, 20}));
  EXPECT_EQ(parseRect("0,0,0,310"), (UIRect{0, 0, 0, 310}));
  EXPECT_EQ(parseRect("-1,2,-3,4"), (UIRect{-1, 2, -3, 4}));
  for (const char* bad : {"650", "650,", ",560", "650,560,1", "a,b", "", "1,,2"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(parseSize(bad).has_value());
  }
  for (const char* bad : {"1,2,3", "1,2,3,4,5", "1,2,3,x", "1;2;3;4", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(parseRect(bad).has_value());
  }
}

// Text without key='value' pairs is taken whole as the file name, with no source or dest and fade
// at 255; empty text gives a descriptor that reports itself empty.
TEST(LayoutValues, BareImageFileName) {
  const auto image = parseImageDescriptor("skin\\anima\\1.png");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->file, "skin\\anima\\1.png");
  EXPECT_FALSE(image->source.has_value());
  EXPECT_FALSE(image->dest.has_value());
  EXPECT_EQ(image->fade, 255);

  const auto empty = parseImageDescriptor("");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

// Every known key is read into its field; the unknown key future is skipped without failing.
TEST(LayoutValues, ImageKeyValuePairs) {
  const auto image = parseImageDescriptor(
      "file='skin\\btn_yes.png' source='0,0,110,28' dest='1,2,3,4' corner='5,5,5,5' mask='#FFFF00FF' "
      "fade='128' hole='true' xtiled='true' ytiled='false' restype='PNG' res='12' future='x'");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->file, "skin\\btn_yes.png");
  EXPECT_EQ(image->source, (UIRect{0, 0, 110, 28}));
  EXPECT_EQ(image->dest, (UIRect{1, 2, 3, 4}));
  EXPECT_EQ(image->corner, (UIRect{5, 5, 5, 5}));
  EXPECT_EQ(image->mask, 0xFFFF00FFu);
  EXPECT_EQ(image->fade, 128);
  EXPECT_TRUE(image->hole);
  EXPECT_TRUE(image->xtiled);
  EXPECT_FALSE(image->ytiled);
  EXPECT_EQ(image->restype, "PNG");
  EXPECT_EQ(image->res, "12");
}

// fade is clamped to 0..255; an unterminated quote, a three-number source, a non-numeric fade, a
// bad mask, pairs without a space between them and an empty key each reject the descriptor.
TEST(LayoutValues, ImageFadeIsClampedAndMalformedDescriptorsAreRejected) {
  EXPECT_EQ(parseImageDescriptor("file='a.png' fade='999'")->fade, 255);
  EXPECT_EQ(parseImageDescriptor("file='a.png' fade='-4'")->fade, 0);
  for (const char* bad : {"file='a.png", "file='a.png' source='0,0,1'", "file='a.png' fade='lots'",
                          "file='a.png' mask='#zz'", "file='a.png'source='0,0,1,1'", "file='a.png' =''"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(parseImageDescriptor(bad).has_value());
  }
}

// Values may be in double or single quotes, and the other kind of quote may appear inside; a fault
// stops parsing, keeps the pairs read so far and clears the completeness flag.
TEST(LayoutValues, AttributeLists) {
  bool complete = false;
  const auto pairs = parseAttributeList(
      "width=\"10\"  bkimage=\"file='x.png' source='0,0,1,1'\" text='a \"b\"'", &complete);
  EXPECT_TRUE(complete);
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[0], (std::pair<std::string, std::string>{"width", "10"}));
  EXPECT_EQ(pairs[1].second, "file='x.png' source='0,0,1,1'");
  EXPECT_EQ(pairs[2].second, "a \"b\"");

  // A fault ends the list; what came before it stands.
  const auto cut = parseAttributeList("height=\"4\" broken width=\"9\"", &complete);
  EXPECT_FALSE(complete);
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0].first, "height");
  EXPECT_TRUE(parseAttributeList("a=\"unterminated", &complete).empty());
  EXPECT_FALSE(complete);
}

// firstCharacter returns a whole UTF-8 sequence, and truncateCharacters counts characters rather
// than bytes: cutting 30 letters plus two three-byte characters at 31 keeps the letters and the
// first of the two.
TEST(LayoutValues, CharactersAreNeverCutInTwo) {
  EXPECT_EQ(firstCharacter("*"), "*");
  EXPECT_EQ(firstCharacter("\xE2\x97\x8F" "abc"), "\xE2\x97\x8F");  // U+25CF
  EXPECT_EQ(firstCharacter(""), "");
  const std::string face = std::string(30, 'a') + "\xE5\xAE\x8B\xE4\xBD\x93";  // 30 + two CJK
  EXPECT_EQ(truncateCharacters(face, 31), std::string(30, 'a') + "\xE5\xAE\x8B");
}

// Backslashes become slashes, leading separators are dropped and only ASCII letters are
// lower-cased.
TEST(LayoutValues, EntryNames) {
  EXPECT_EQ(normalizeEntryName("skin\\Button_Min.PNG"), "skin/button_min.png");
  EXPECT_EQ(normalizeEntryName("\\\\skin/a"), "skin/a");
  EXPECT_EQ(normalizeEntryName("Über.XML"), "Über.xml");  // only ASCII letters fold
}

}  // namespace
}  // namespace qm::ui
