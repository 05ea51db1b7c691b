// The embedded package read by our window kit the way the windows read it: each window's
// layout builds, the controls the code needs are found with their start state, and every
// language file builds into a tree whose labels the wizard can look up.
#include <gtest/gtest.h>

#include <string>

#include "toolkit/CButtonUI.h"
#include "toolkit/CComboUI.h"
#include "toolkit/CContainerUI.h"
#include "toolkit/CTabLayoutUI.h"
#include "toolkit/CVerticalLayoutUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/DialogBuilder.h"
#include "toolkit/EmbeddedSkin.h"
#include "toolkit/SkinPackage.h"

namespace {

// Opens the embedded archive once, on the first call, and hands every test the same package. If
// opening fails, the EXPECT fails in whichever test called first, and the null result stays
// cached, so each later test's ASSERT_NE on it stops that test.
std::shared_ptr<qm::ui::SkinPackage> package() {
  static std::shared_ptr<qm::ui::SkinPackage> skin = [] {
    std::string error;
    auto opened = qm::ui::SkinPackage::open(qm::ui::embeddedSkinArchive(), &error);
    EXPECT_NE(opened, nullptr) << error;
    return opened;
  }();
  return skin;
}

}  // namespace

TEST(SkinWithToolkit, MainWindowBuildsWithItsFontsAndControls) {
  ASSERT_NE(package(), nullptr);
  qm::ui::CPaintManagerUI manager;
  std::string error;
  // gtest shows the streamed error text only when the assertion fails, so a layout that will not
  // load reports why.
  ASSERT_TRUE(manager.loadLayout(*package(), "InstallMainWnd.xml", nullptr, &error)) << error;
  // This is an ASSERT rather than an EXPECT because the lookups below index fonts up to 16, which
  // needs all 17 to exist.
  ASSERT_EQ(manager.GetFontCount(), 17);
  EXPECT_EQ(manager.GetFont(6)->name, "Times New Roman");
  EXPECT_TRUE(manager.GetFont(2)->bold);
  EXPECT_TRUE(manager.GetFont(16)->underline);
  for (const char* name : {"minbtn", "closebtn", "main_tablayout", "backgroudlayout", "page_layout", "install_btn",
                           "license_checkbox", "license_link", "install_setting", "set_layout", "license_text",
                           "license_text_layout", "select_language_text", "language_combox", "install_path_text",
                           "install_file_path_edit", "browser_btn", "space_need", "space_free", "image_play",
                           "image_play_option1", "image_play_option2", "image_play_option3", "install_progress",
                           "install_label", "install_minbtn", "start_app", "finish_label", "license_english",
                           "license_chinesetrad", "license_italiano", "Downloader_id", "Site_id", "Language_id",
                           "ProductSize", "anima_text_1", "anima_text_3"})
    EXPECT_NE(manager.FindControl(name), nullptr) << name;
  // A name the layout lacks must give null, so the non-null checks above prove each control is
  // present and not that the lookup answers every name.
  EXPECT_EQ(manager.FindControl("install_closebtn"), nullptr);

  // dynamic_cast gives null when the control is of another class, so the ASSERT also checks the
  // control's type before it is used.
  auto* combo = dynamic_cast<qm::ui::CComboUI*>(manager.FindControl("language_combox"));
  ASSERT_NE(combo, nullptr);
  // The combo has eleven entries with the first selected, and the entry at index 9 is built but
  // starts hidden.
  EXPECT_EQ(combo->GetCount(), 11);
  EXPECT_EQ(combo->GetCurSel(), 0);
  EXPECT_FALSE(combo->GetItemAt(9)->IsVisible());
  auto* setLayout = dynamic_cast<qm::ui::CTabLayoutUI*>(manager.FindControl("set_layout"));
  ASSERT_NE(setLayout, nullptr);
  // The panel at index 1 is the one shown at start, not the one at index 0.
  EXPECT_EQ(setLayout->GetCurSel(), 1);
  auto* licence = dynamic_cast<qm::ui::CCheckBoxUI*>(manager.FindControl("license_checkbox"));
  ASSERT_NE(licence, nullptr);
  EXPECT_TRUE(licence->IsChecked());
  EXPECT_EQ(manager.FindControl("Downloader_id")->GetText(), "32");
  EXPECT_FALSE(manager.FindControl("license_english")->GetText().empty());
}

TEST(SkinWithToolkit, MessageBoxAndSplashWindowsBuild) {
  ASSERT_NE(package(), nullptr);
  // Each file gets a fresh manager, so controls found in one window cannot satisfy lookups in
  // another.
  for (const char* file : {"MessageBox.xml", "MessageBox_down.xml", "transWnd.xml"}) {
    qm::ui::CPaintManagerUI manager;
    std::string error;
    EXPECT_TRUE(manager.loadLayout(*package(), file, nullptr, &error)) << file << ": " << error;
  }
  qm::ui::CPaintManagerUI splash;
  // The splash is loaded again with the remaining arguments defaulted, this time to look up its
  // named controls.
  ASSERT_TRUE(splash.loadLayout(*package(), "transWnd.xml"));
  for (const char* name : {"outImage", "foreImage", "version"}) EXPECT_NE(splash.FindControl(name), nullptr) << name;
}

TEST(SkinWithToolkit, EveryLanguageFileBuildsWithBothPages) {
  ASSERT_NE(package(), nullptr);
  for (const char* language : {"english", "japanese", "chinese", "spanish", "german", "french", "russian",
                               "portuguese", "arabic", "chinesetrad"}) {
    std::string error;
    // The windows write the folder with a backslash.
    auto tree = qm::ui::buildControlTree(*package(), std::string("language\\language_") + language + ".xml", nullptr,
                                         &error);
    ASSERT_NE(tree, nullptr) << language << ": " << error;
    // The tree has no paint manager, so lookups go through the free findControl, searching from
    // the given root down.
    auto* install = dynamic_cast<qm::ui::CContainerUI*>(qm::ui::findControl(tree.get(), "install_page"));
    auto* message = dynamic_cast<qm::ui::CContainerUI*>(qm::ui::findControl(tree.get(), "message_page"));
    ASSERT_NE(install, nullptr) << language;
    ASSERT_NE(message, nullptr) << language;
    // The same child counts are expected for every language, so each language file must keep the
    // same set of children on both pages.
    EXPECT_EQ(install->GetCount(), 17) << language;
    EXPECT_EQ(message->GetCount(), 27) << language;
    EXPECT_FALSE(qm::ui::findControl(message, "CancelDesText")->GetText().empty()) << language;
  }
}

TEST(SkinWithToolkit, ConfigureLayoutBuildsAsAFreeStandingTree) {
  ASSERT_NE(package(), nullptr);
  // Built with the defaulted arguments, using the same backslash form of path as the language
  // files.
  auto tree = qm::ui::buildControlTree(*package(), "configure\\configure.xml");
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->GetName(), "Product_config");
  // The root control starts hidden.
  EXPECT_FALSE(tree->IsVisible());
  EXPECT_EQ(qm::ui::findControl(tree.get(), "Software_name")->GetText(), "Quillmarsh Kestrelio");
}
