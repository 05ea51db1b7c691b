// The skin's font configuration with the fonts the project installs: every text of every
// layout and language file is drawn without a missing-glyph box, in the window's fonts.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>
#include <vector>

#include "toolkit/CPaintManagerUI.h"
#include "toolkit/EmbeddedSkin.h"
#include "toolkit/FontSetup.h"
#include "toolkit/SkinPackage.h"
#include "toolkit/TextRenderer.h"

namespace {

struct FoundText {
  std::string where;
  std::string text;
};

// Walks the element, its siblings and all their descendants depth-first. Each non-empty text
// attribute is recorded, labelled with the entry name plus the element's name attribute, or its
// tag when it has none.
void collectTexts(const tinyxml2::XMLElement* element, const std::string& entry, std::vector<FoundText>& out) {
  for (; element != nullptr; element = element->NextSiblingElement()) {
    if (const char* text = element->Attribute("text"); text && *text) {
      const char* name = element->Attribute("name");
      out.push_back({entry + " " + (name ? name : element->Name()), text});
    }
    collectTexts(element->FirstChildElement(), entry, out);
  }
}

TEST(SkinFonts, EveryTextIsDrawnWithoutMissingGlyphs) {
  std::string error;
  auto skin = qm::ui::SkinPackage::open(qm::ui::embeddedSkinArchive(), &error);
  ASSERT_NE(skin, nullptr) << error;
  ASSERT_TRUE(qm::ui::loadSkinFonts(*skin, &error)) << error;
  qm::ui::CPaintManagerUI manager;
  // The main window is loaded only for its font table, which is handed to every measurement below.
  ASSERT_TRUE(manager.loadLayout(*skin, "InstallMainWnd.xml", nullptr, &error)) << error;
  std::vector<qm::ui::FontInfo> fonts;
  for (int i = 0; i < manager.GetFontCount(); ++i) fonts.push_back(*manager.GetFont(i));

  std::vector<FoundText> texts;
  for (const std::string& entry : skin->entryNames()) {
    // Only entries ending exactly in ".xml" are scanned, and reading a listed entry is expected to
    // succeed.
    if (entry.size() < 4 || entry.compare(entry.size() - 4, 4, ".xml") != 0) continue;
    tinyxml2::XMLDocument document;
    // The read is dereferenced unchecked, relying on entryNames to list only readable entries.
    const std::string bytes = *skin->read(entry);
    ASSERT_EQ(document.Parse(bytes.data(), bytes.size()), tinyxml2::XML_SUCCESS) << entry;
    collectTexts(document.RootElement(), entry, texts);
  }
  ASSERT_GT(texts.size(), 300u);  // ten languages of 44 keys (some empty), the licences, the layouts

  for (const FoundText& found : texts) {
    // Each text is measured in all three faces at size 13 with markup on and a width of 590, so
    // wrapped lines are measured too. A non-zero missingGlyphs means a character none of the
    // loaded fonts covers.
    for (const char* face : {"Tahoma", "Times New Roman", "Microsoft YaHei"}) {
      qm::ui::TextStyle style;
      style.font = qm::ui::FontInfo{face, 13, false, false, false};
      style.fonts = &fonts;
      style.markup = true;
      EXPECT_EQ(qm::ui::measureText(found.text, style, 590).missingGlyphs, 0) << found.where << " in " << face;
    }
  }
}

}  // namespace
