// The windows of the shipped skin laid out by our window kit: the rectangles of the
// named controls are the ones the product's pages are drawn to.
#include <gtest/gtest.h>

#include <string>

#include "SkinWindows.h"
#include "toolkit/CContainerUI.h"
#include "toolkit/CLabelUI.h"
#include "toolkit/CScrollBarUI.h"
#include "toolkit/CTabLayoutUI.h"

namespace {

using qm::ui::UIRect;
using qm::ui::test::loadWindow;

struct Expected {
  const char* name;
  UIRect pos;
};

void expectPositions(qm::ui::CPaintManagerUI& manager, std::initializer_list<Expected> expected) {
  for (const Expected& e : expected) {
    const qm::ui::CControlUI* control = manager.FindControl(e.name);
    ASSERT_NE(control, nullptr) << e.name;
    const UIRect& pos = control->GetPos();
    EXPECT_EQ(pos, e.pos) << e.name << " is at " << pos.left << "," << pos.top << "," << pos.right << ","
                          << pos.bottom;
  }
}

TEST(SkinWindowGeometry, MainWindowExpandedSettingsPage) {
  auto manager = loadWindow("InstallMainWnd.xml", {650, 560});
  manager->Paint(qm::ui::test::scratchContext(), UIRect{0, 0, 650, 560});
  expectPositions(*manager, {
      {"backgroudlayout", {0, 0, 650, 360}},        // page 0 is 360 high
      {"set_layout", {0, 360, 650, 560}},           // the panel area below it
      {"minbtn", {600, 5, 620, 25}},                // title buttons, 5 apart, top right
      {"closebtn", {625, 5, 645, 25}},
      {"page_layout", {0, 200, 650, 360}},
      {"install_btn", {225, 200, 425, 240}},        // 200 x 40, centred
      {"license_checkbox", {30, 262, 50, 282}},     // 30 from the left
      {"license_link", {58, 262, 478, 282}},
      {"install_setting", {478, 262, 620, 282}},
      {"select_language_text", {30, 378, 180, 406}},
      {"language_combox", {180, 378, 480, 406}},    // 300 x 28
      {"install_path_text", {30, 420, 620, 442}},
      {"install_file_path_edit", {30, 442, 500, 470}},  // 470 x 28
      {"browser_btn", {510, 442, 620, 470}},            // 110 x 28
      {"agree_improvement_checkbox", {30, 482, 50, 502}},
      {"agree_improvement", {58, 482, 620, 502}},
  });
}

TEST(SkinWindowGeometry, LicencePanelScrollsItsText) {
  auto manager = loadWindow("InstallMainWnd.xml", {650, 560});
  auto* panels = dynamic_cast<qm::ui::CTabLayoutUI*>(manager->FindControl("set_layout"));
  ASSERT_NE(panels, nullptr);
  panels->SelectItem(0);
  manager->Paint(qm::ui::test::scratchContext(), UIRect{0, 0, 650, 560});
  auto* panel = panels->GetItemAt(0)->AsContainer();
  ASSERT_NE(panel, nullptr);
  // Inset 30,20,30,20 leaves 160 of the 1590 pixels of text in view; the bar takes the
  // 8 pixels the scrollbar.xml Default gives it, at the right edge of the inset.
  EXPECT_EQ(panel->GetScrollRange().cy, 1590 - 160);
  qm::ui::CScrollBarUI* bar = panel->GetVerticalScrollBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->IsVisible());
  EXPECT_EQ(bar->GetPos(), (UIRect{612, 380, 620, 540}));
  expectPositions(*manager, {{"license_text_layout", {30, 380, 612, 1970}}, {"license_text", {30, 380, 620, 1970}}});
  // The text is 590 wide as the layout fixes it; its padding keeps the words (the line
  // ends, or the line starts of a right-to-left language) off the bar.
  auto* text = dynamic_cast<qm::ui::CLabelUI*>(manager->FindControl("license_text"));
  ASSERT_NE(text, nullptr);
  EXPECT_LE(text->GetPos().right - text->GetTextPadding().right, bar->GetPos().left - 4);

  // The wheel moves the text; the range bounds it.
  manager->OnMouseWheel(300, 450, -1);
  manager->Paint(qm::ui::test::scratchContext(), UIRect{0, 0, 650, 560});
  const int moved = panel->GetScrollPos().cy;
  EXPECT_GT(moved, 0);
  EXPECT_EQ(manager->FindControl("license_text")->GetPos().top, 380 - moved);
  for (int i = 0; i < 200; ++i) manager->OnMouseWheel(300, 450, -1);
  EXPECT_EQ(panel->GetScrollPos().cy, 1590 - 160);
  for (int i = 0; i < 200; ++i) manager->OnMouseWheel(300, 450, 1);
  EXPECT_EQ(panel->GetScrollPos().cy, 0);
}

TEST(SkinWindowGeometry, ProgressPageSlideAreaAndDots) {
  auto manager = loadWindow("InstallMainWnd.xml", {650, 360});
  auto* pages = dynamic_cast<qm::ui::CTabLayoutUI*>(manager->FindControl("main_tablayout"));
  ASSERT_NE(pages, nullptr);
  pages->SelectItem(1);
  manager->Paint(qm::ui::test::scratchContext(), UIRect{0, 0, 650, 360});
  const qm::ui::CControlUI* slide = manager->FindControl("image_play")->GetParent();
  EXPECT_EQ(slide->GetPos(), (UIRect{0, 0, 650, 300}));  // the slide area, 650 x 300
  expectPositions(*manager, {
      {"image_play", {1, 0, 649, 300}},
      // 6 x 6, 10 apart, centred 284 below the top of the area
      {"image_play_option1", {306, 281, 312, 287}},
      {"image_play_option2", {322, 281, 328, 287}},
      {"image_play_option3", {338, 281, 344, 287}},
      {"install_progress", {30, 312, 620, 318}},
      {"install_label", {30, 326, 510, 354}},
      {"install_minbtn", {510, 326, 620, 354}},
  });
}

TEST(SkinWindowGeometry, CollapsingKeepsTheTopPartAndResizingRelaysOut) {
  auto manager = loadWindow("InstallMainWnd.xml", {650, 560});
  manager->Paint(qm::ui::test::scratchContext(), UIRect{0, 0, 650, 560});
  manager->SetClientSize({650, 360});
  EXPECT_TRUE(manager->IsUpdateNeeded());
  manager->Paint(qm::ui::test::scratchContext(), UIRect{0, 0, 650, 360});
  expectPositions(*manager, {{"backgroudlayout", {0, 0, 650, 360}}, {"install_btn", {225, 200, 425, 240}}});
  // SetFixedHeight asks for a new layout rather than moving anything itself.
  manager->FindControl("backgroudlayout")->SetFixedHeight(300);
  EXPECT_TRUE(manager->IsUpdateNeeded());
  EXPECT_EQ(manager->FindControl("install_btn")->GetPos(), (UIRect{225, 200, 425, 240}));
  manager->Paint(qm::ui::test::scratchContext(), UIRect{0, 0, 650, 360});
  EXPECT_EQ(manager->FindControl("set_layout")->GetPos().top, 300);
}

TEST(SkinWindowGeometry, MessageBoxes) {
  auto box = loadWindow("MessageBox.xml", {});
  EXPECT_EQ(box->GetClientSize(), (qm::ui::UISize{500, 190}));
  box->Paint(qm::ui::test::scratchContext(), UIRect{0, 0, 500, 190});
  expectPositions(*box, {
      {"closebtn", {475, 5, 495, 25}},
      {"iconimage", {40, 40, 80, 80}},       // 40 x 40, 40 from the left
      {"msg_describe", {100, 30, 460, 120}}, // 360 x 90 after a 20-pixel gap
      {"btn_yes", {220, 132, 330, 160}},     // from 220, 110 x 28, 20 apart
      {"btn_no", {350, 132, 460, 160}},
  });
  auto down = loadWindow("MessageBox_down.xml", {});
  EXPECT_EQ(down->GetClientSize(), (qm::ui::UISize{452, 190}));
  down->Paint(qm::ui::test::scratchContext(), UIRect{0, 0, 452, 190});
  expectPositions(*down, {{"btn_yes", {322, 132, 432, 160}}, {"msg_describe", {70, 30, 420, 90}}});
}

TEST(SkinWindowGeometry, SplashLogoAndVersion) {
  auto splash = loadWindow("transWnd.xml", {});
  splash->Paint(qm::ui::test::scratchContext(), UIRect{0, 0, 320, 320});
  expectPositions(*splash, {{"outImage", {0, 0, 320, 320}}, {"foreImage", {0, 0, 320, 320}},
                            {"version", {92, 220, 228, 244}}});
}

}  // namespace
