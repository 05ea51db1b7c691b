/*
 * Runs the skin-preview program as a child process and checks its exit code and report. The
 * shipped skin must give exit 0, zero findings and a PNG for each window state. Missing images or
 * texts that do not fit give exit 1 with one line per finding, and bad arguments or an unusable
 * skin give exit 2. Tests that change the skin unpack the embedded package into a temporary
 * folder, edit files there and pass that folder with --skin, the output folder last.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/TempFolder.h"
#include "toolkit/EmbeddedSkin.h"
#include "toolkit/SkinPackage.h"

namespace {

using qm::testing::run;
using qm::testing::TempFolder;
namespace fs = std::filesystem;

// Only the first bytes are compared: rfind starting at 0 tests for the PNG signature as a prefix.
bool isPng(const fs::path& file) { return qm::testing::readFile(file).rfind("\x89PNG\r\n\x1a\n", 0) == 0; }

// The package built into the Setup, unpacked into `folder` entry by entry.
void unpackShippedSkin(const fs::path& folder) {
  std::string error;
  // Every listed entry is written out, parent folders first. The read is dereferenced directly,
  // assuming each listed entry reads.
  auto skin = qm::ui::SkinPackage::open(qm::ui::embeddedSkinArchive(), &error);
  ASSERT_NE(skin, nullptr) << error;
  for (const std::string& name : skin->entryNames()) {
    fs::create_directories((folder / name).parent_path());
    qm::testing::writeFile(folder / name, *skin->read(name));
  }
}

// Replaces the first match only. The assertion fails the test when the text is absent, so a
// changed language file cannot make the edit silently do nothing.
void replaceOnce(std::string& text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

TEST(SkinPreview, ShippedSkinRendersEveryWindowWithNothingClippedOrMissing) {
  TempFolder out;
  // Without --skin the program uses the skin built into it, and the single argument is the output
  // folder.
  const auto result = run(SKIN_PREVIEW_PATH, {(out / "pictures").string()});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("0 finding(s)"), std::string::npos) << result.output;
  for (const char* file : {"contact-sheet", "main-english-collapsed", "main-arabic-settings", "main-russian-licence",
                           "main-japanese-progress", "main-german-finished", "main-chinesetrad-failed",
                           "box-french-cancel", "box-chinese-no-space", "box-alternate", "slide-spanish-3",
                           "splash-00", "splash-24"}) {
    EXPECT_TRUE(isPng(out / "pictures" / (std::string(file) + ".png"))) << file;
  }
}

TEST(SkinPreview, NamesTheImagesThePackageLacks) {
  TempFolder skin, out;
  unpackShippedSkin(skin.path());
  // One image is named by a layout and one by code. The layout's name is reported as written, with
  // a backslash, and the code's with slashes.
  fs::remove(skin / "skin/btn_browse.png");  // named by a layout
  fs::remove(skin / "skin/gif/4.png");       // a splash frame the code names

  const auto result = run(SKIN_PREVIEW_PATH, {"--skin", skin.path().string(), out.path().string()});
  EXPECT_EQ(result.exitCode, 1) << result.output;
  EXPECT_NE(result.output.find("missing image: 'skin\\btn_browse.png', named by InstallSetting.xml"),
            std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("missing image: 'skin/gif/4.png', named by the windows' code"), std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("2 finding(s)"), std::string::npos) << result.output;
  // Findings make exit 1 but still leave the pictures written.
  EXPECT_TRUE(isPng(out / "main-german-settings.png"));
}

TEST(SkinPreview, NamesTheTextsThatDoNotFit) {
  TempFolder skin, out;
  unpackShippedSkin(skin.path());
  std::string german = qm::testing::readFile(skin / "language/language_german.xml");
  replaceOnce(german, R"(name="install_btn" text="Installieren")",
              R"(name="install_btn" text="Jetzt sofort und ohne weitere Umstände installieren")");
  qm::testing::writeFile(skin / "language/language_german.xml", german);
  std::string french = qm::testing::readFile(skin / "language/language_french.xml");
  // Each "{n}{/n}" starts a new line, giving the button three lines.
  replaceOnce(french, R"(name="YesText" text="Oui")", R"(name="YesText" text="Oui{n}{/n}bien sûr{n}{/n}sans doute")");
  qm::testing::writeFile(skin / "language/language_french.xml", french);

  const auto result = run(SKIN_PREVIEW_PATH, {"--skin", skin.path().string(), out.path().string()});
  EXPECT_EQ(result.exitCode, 1) << result.output;
  // Too wide for the button, listed once although three states of the window show it.
  const std::string wide = "text does not fit: german: main window, collapsed, control 'install_btn'";
  ASSERT_NE(result.output.find(wide), std::string::npos) << result.output;
  // Searching again from just after the first match proves the wide text is reported once.
  EXPECT_EQ(result.output.find(wide, result.output.find(wide) + 1), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("german: main window, settings panel, control 'install_btn'"), std::string::npos);
  // Too high for the button (three lines), in the boxes that show it.
  EXPECT_NE(result.output.find("french: message box cancel, control 'btn_yes'"), std::string::npos) << result.output;
  // The other languages keep their short texts.
  EXPECT_EQ(result.output.find("english: main window, collapsed, control 'install_btn'"), std::string::npos);
  EXPECT_TRUE(isPng(out / "main-german-collapsed.png"));
}

TEST(SkinPreview, RefusesWhatItCannotUse) {
  TempFolder out;
  // No arguments, --skin without a value, a missing archive whose name appears in the error, and a
  // file that is not an archive all give exit 2.
  EXPECT_EQ(run(SKIN_PREVIEW_PATH, {}).exitCode, 2);
  EXPECT_EQ(run(SKIN_PREVIEW_PATH, {"--skin"}).exitCode, 2);
  const auto missing = run(SKIN_PREVIEW_PATH, {"--skin", (out / "nothing.zip").string(), out.path().string()});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.output.find("nothing.zip"), std::string::npos) << missing.output;
  qm::testing::writeFile(out / "broken.zip", "not an archive");
  EXPECT_EQ(run(SKIN_PREVIEW_PATH, {"--skin", (out / "broken.zip").string(), out.path().string()}).exitCode, 2);
}

}  // namespace
