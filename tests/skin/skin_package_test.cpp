// The archive itself and its images: every entry the windows and the code name is there,
// every picture has its exact size and is real artwork.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "SkinArchiveReader.h"
#include "toolkit/EmbeddedSkin.h"

using skintest::embeddedSkin;

namespace {

// Expected pixel dimensions of one image, keyed by its entry name exactly as stored in the
// archive.
struct ImageSize {
  std::string name;
  std::uint32_t width;
  std::uint32_t height;
};

// Builds 25 fixed entries and then numbered frames starting at 1, for example "skin/anima/1.png"
// to "skin/anima/3.png", giving 25 + 3 + 9 + 12 = 46 entries in all.
std::vector<ImageSize> allImages() {
  std::vector<ImageSize> list = {
      {"skin/backgroud.png", 650, 360},        {"skin/backgroud_complete.png", 650, 360},
      {"skin/logo.png", 136, 110},             {"skin/logo_running.png", 188, 56},
      {"skin/bg_setting.png", 650, 200},       {"skin/bg_message.png", 650, 200},
      {"skin/button_Min.png", 80, 20},         {"skin/button_close.png", 80, 20},
      {"skin/btn_install.png", 800, 40},       {"skin/btn_start_now.png", 800, 40},
      {"skin/btn_browse.png", 440, 28},        {"skin/btn_min.png", 440, 28},
      {"skin/btn_yes.png", 440, 28},           {"skin/btn_no.png", 440, 28},
      {"skin/checkbox_h.png", 20, 20},         {"skin/checkbox_p.png", 20, 20},
      {"skin/Combo_nor.png", 300, 28},         {"skin/combo_over.png", 300, 28},
      {"skin/OptionNormal.png", 6, 6},         {"skin/OptionSelected.png", 6, 6},
      {"skin/bkprogress.png", 590, 6},         {"skin/progress.png", 590, 6},
      {"skin/message_help.png", 40, 40},       {"skin/message_exclamation.png", 40, 40},
      {"skin/waiting.png", 320, 320},
  };
  for (int i = 1; i <= 3; ++i) list.push_back({"skin/anima/" + std::to_string(i) + ".png", 650, 300});
  for (int i = 1; i <= 9; ++i) list.push_back({"skin/gif/" + std::to_string(i) + ".png", 320, 320});
  for (int i = 1; i <= 12; ++i) list.push_back({"skin/light_gif/" + std::to_string(i) + ".png", 320, 320});
  return list;
}

// Counts the distinct 32-bit pixel values in columns x0 up to x1 (exclusive) over every row, so
// passing 0 and p.width covers the whole picture.
std::size_t distinctColours(const skintest::Pixels& p, int x0, int x1) {
  std::set<std::uint32_t> seen;
  for (int y = 0; y < p.height; ++y)
    for (int x = x0; x < x1; ++x) seen.insert(p.at(x, y));
  return seen.size();
}

bool sameRegion(const skintest::Pixels& a, int ax, const skintest::Pixels& b, int bx, int w) {
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < w; ++x)
      if (a.at(ax + x, y) != b.at(bx + x, y)) return false;
  return true;
}

// On a failed read or decode it records a non-fatal failure naming the entry and returns a default
// Pixels; callers skip width 0, so one bad image does not stop the loop over the others.
skintest::Pixels pixelsOf(const std::string& name) {
  auto bytes = embeddedSkin().read(name);
  EXPECT_TRUE(bytes.has_value()) << name;
  // Decoding is attempted only when the bytes were read; otherwise both expectations fail, each
  // naming the entry.
  auto pixels = bytes ? skintest::decodePng(*bytes) : std::nullopt;
  EXPECT_TRUE(pixels.has_value()) << name;
  return pixels.value_or(skintest::Pixels{});
}

}  // namespace

TEST(SkinArchive, EmbeddedBytesAreTheBuiltArchive) {
  // Opens the archive file as binary so no newline translation changes the byte count compared
  // below.
  std::ifstream in(QM_SKIN_ZIP_FILE, std::ios::binary);
  ASSERT_TRUE(in) << QM_SKIN_ZIP_FILE;
  const std::string onDisk{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto embedded = qm::ui::embeddedSkinArchive();
  // The sizes are asserted equal first, so std::equal, which walks only the embedded range, never
  // reads past the end of onDisk.
  ASSERT_EQ(embedded.size(), onDisk.size());
  // The file contents are compared byte for byte with the embedded bytes.
  EXPECT_TRUE(std::equal(embedded.begin(), embedded.end(),
                         reinterpret_cast<const unsigned char*>(onDisk.data())));
  EXPECT_EQ(qm::ui::kSkinResourceId, 138);
}

TEST(SkinArchive, HoldsEveryDocumentTheWindowsName) {
  // Asserted first, so a failed open ends the test once instead of producing one contains failure
  // per name.
  ASSERT_TRUE(embeddedSkin().ok());
  // The names cover the window layouts, the scrollbar files, the message boxes and the ten
  // language files, and each missing one is reported by name.
  for (const char* name :
       {"InstallMainWnd.xml", "InstallSetting.xml", "InstallCustom.xml", "InstallFinished.xml",
        "InstallRunning.xml", "License.xml", "configure/configure.xml", "scrollbar.xml", "scrollbar.bmp",
        "MessageBox.xml", "MessageBox_down.xml", "transWnd.xml", "language/language_english.xml",
        "language/language_japanese.xml", "language/language_chinese.xml", "language/language_spanish.xml",
        "language/language_german.xml", "language/language_french.xml", "language/language_russian.xml",
        "language/language_portuguese.xml", "language/language_arabic.xml",
        "language/language_chinesetrad.xml"})
    EXPECT_TRUE(embeddedSkin().contains(name)) << name;
  // The Italian entry of the combo is hidden precisely because there is no file for it.
  EXPECT_FALSE(embeddedSkin().contains("language/language_italiano.xml"));
}

TEST(SkinArchive, FoldersAreEntriesAndNothingIsEncrypted) {
  std::set<std::string> folders;
  // Every entry must be unencrypted and use deflate or store, the only two methods accepted here;
  // the failure message prints the entry name and the numeric method.
  for (const auto& e : embeddedSkin().entries()) {
    EXPECT_EQ(e.encryption, ZIP_EM_NONE) << e.name;
    EXPECT_TRUE(e.method == ZIP_CM_DEFLATE || e.method == ZIP_CM_STORE) << e.name << " method " << e.method;
    // Zip directory entries are stored with a trailing slash, which is how folders are told apart
    // from files here.
    if (!e.name.empty() && e.name.back() == '/') folders.insert(e.name);
    // Text compresses well: a stored layout would mean the packing lost its compression.
    if (e.name.size() > 4 && e.name.compare(e.name.size() - 4, 4, ".xml") == 0) {
      EXPECT_EQ(e.method, ZIP_CM_DEFLATE) << e.name;
    }
  }
  // On a set, count equal to 1 just means presence, so a missing folder entry fails and is named.
  for (const char* folder : {"skin/", "skin/anima/", "skin/gif/", "skin/light_gif/", "language/", "configure/"})
    EXPECT_EQ(folders.count(folder), 1u) << folder;
}

TEST(SkinArchive, LookupIgnoresCaseAndSeparator) {
  // Layouts write "skin\button_min.png"; the entry is "skin/button_Min.png".
  const auto viaLayoutName = embeddedSkin().read("skin\\button_min.png");
  const auto viaEntryName = embeddedSkin().read("skin/button_Min.png");
  // Both lookups must succeed before their bytes are compared, because both optionals are
  // dereferenced on the next line.
  ASSERT_TRUE(viaLayoutName && viaEntryName);
  EXPECT_EQ(*viaLayoutName, *viaEntryName);
}

TEST(SkinImages, EveryImageHasItsExactSize) {
  for (const auto& image : allImages()) {
    // A missing entry or a non-PNG stops the test with ASSERT, because the later lines dereference
    // the optionals.
    const auto bytes = embeddedSkin().read(image.name);
    ASSERT_TRUE(bytes.has_value()) << image.name;
    // pngSize yields width as first and height as second, and these are checked against the table.
    const auto size = skintest::pngSize(*bytes);
    ASSERT_TRUE(size.has_value()) << image.name << " is not a PNG";
    EXPECT_EQ(size->first, image.width) << image.name;
    EXPECT_EQ(size->second, image.height) << image.name;
  }
  // The slide show counts pictures until one is missing: exactly three.
  EXPECT_FALSE(embeddedSkin().contains("skin/anima/4.png"));
}

TEST(SkinImages, PicturesAreDrawnNotFlat) {
  for (const auto& image : allImages()) {
    const auto p = pixelsOf(image.name);
    // Width 0 marks a read or decode failure that pixelsOf has already reported.
    if (p.width == 0) continue;
    // Even a 6 x 6 dot has an anti-aliased rim; large pictures carry gradients or shading.
    const std::size_t wanted = image.width * image.height >= 10000 ? 50 : 4;
    EXPECT_GE(distinctColours(p, 0, p.width), wanted) << image.name;
  }
}

TEST(SkinImages, FourStateStripsShowFourDifferentStates) {
  for (const char* name : {"skin/button_Min.png", "skin/button_close.png", "skin/btn_install.png",
                           "skin/btn_start_now.png", "skin/btn_browse.png", "skin/btn_min.png",
                           "skin/btn_yes.png", "skin/btn_no.png"}) {
    const auto p = pixelsOf(name);
    if (p.width == 0) continue;
    // The four states sit side by side, so each cell is a quarter of the width. An 80-wide strip
    // gives cells at x = 0, 20, 40 and 60, and the six pairs with a < b are each compared once.
    const int cell = p.width / 4;
    for (int a = 0; a < 4; ++a)
      for (int b = a + 1; b < 4; ++b)
        EXPECT_FALSE(sameRegion(p, a * cell, p, b * cell, cell)) << name << " states " << a << " and " << b;
  }
}

TEST(SkinImages, PairedStatesDiffer) {
  for (auto [a, b] : {std::pair{"skin/checkbox_h.png", "skin/checkbox_p.png"},
                      {"skin/Combo_nor.png", "skin/combo_over.png"},
                      {"skin/OptionNormal.png", "skin/OptionSelected.png"},
                      {"skin/bkprogress.png", "skin/progress.png"},
                      {"skin/message_help.png", "skin/message_exclamation.png"},
                      {"skin/backgroud.png", "skin/backgroud_complete.png"}}) {
    // Both images are decoded independently, and a failure in either one skips the pair.
    const auto pa = pixelsOf(a), pb = pixelsOf(b);
    if (pa.width == 0 || pb.width == 0) continue;
    // The full width of pa is compared against pb. The members of each pair share their dimensions
    // in the size table, for example the 20 x 20 checkboxes.
    EXPECT_FALSE(sameRegion(pa, 0, pb, 0, pa.width)) << a << " equals " << b;
  }
}

TEST(SkinImages, AnimationFramesAllDiffer) {
  struct Sequence {
    const char* folder;
    int count;
  };
  for (const auto& seq : {Sequence{"skin/gif/", 9}, Sequence{"skin/light_gif/", 12}, Sequence{"skin/anima/", 3}}) {
    std::vector<skintest::Pixels> frames;
    // Files are read in order, so frames[i] holds file i + 1, the number the failure message
    // prints.
    for (int i = 1; i <= seq.count; ++i) frames.push_back(pixelsOf(seq.folder + std::to_string(i) + ".png"));
    // Every pair is compared once: 36 comparisons for 9 frames, 66 for 12 and 3 for 3.
    for (int a = 0; a < seq.count; ++a)
      for (int b = a + 1; b < seq.count; ++b) {
        if (frames[a].width == 0 || frames[b].width == 0) continue;
        EXPECT_FALSE(sameRegion(frames[a], 0, frames[b], 0, frames[a].width))
            << seq.folder << a + 1 << " equals frame " << b + 1;
      }
  }
}

TEST(SkinImages, SplashIsTransparentAroundItsCard) {
  // The splash window is per-pixel transparent: the card's corners must let the desktop through.
  const auto card = pixelsOf("skin/waiting.png");
  // Asserting the width guards the corner read at (319, 319).
  ASSERT_EQ(card.width, 320);
  // The top 8 bits of each pixel are checked as alpha: 0 at two opposite corners and 255 at the
  // centre (160, 160).
  EXPECT_EQ(card.at(0, 0) >> 24, 0u);
  EXPECT_EQ(card.at(319, 319) >> 24, 0u);
  EXPECT_EQ(card.at(160, 160) >> 24, 255u);
}

TEST(SkinImages, ScrollBarBitmapUsesTheMaskColour) {
  const auto bmp = embeddedSkin().read("scrollbar.bmp");
  ASSERT_TRUE(bmp.has_value());
  // More than 54 bytes means the 14-byte file header and the 40-byte info header are present, so
  // offset 28 lies inside them and pixel data can start at 54.
  ASSERT_GT(bmp->size(), 54u);
  // Every BMP file begins with the signature "BM".
  EXPECT_EQ(bmp->compare(0, 2, "BM"), 0);
  EXPECT_EQ(static_cast<unsigned char>((*bmp)[28]), 24);  // bits per pixel
  std::size_t magenta = 0, other = 0;
  // The loop walks 3-byte pixels from offset 54. BMP stores each pixel as blue, green, red, so FF
  // 00 FF is magenta.
  for (std::size_t i = 54; i + 2 < bmp->size(); i += 3) {
    const bool isMagenta = static_cast<unsigned char>((*bmp)[i]) == 0xFF &&
                           static_cast<unsigned char>((*bmp)[i + 1]) == 0x00 &&
                           static_cast<unsigned char>((*bmp)[i + 2]) == 0xFF;
    (isMagenta ? magenta : other) += 1;
  }
  // Both counts must be positive: the mask colour appears, but the bitmap is not all mask.
  EXPECT_GT(magenta, 0u);
  EXPECT_GT(other, 0u);
}
