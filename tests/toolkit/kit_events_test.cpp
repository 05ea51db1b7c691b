// Pointer, keyboard and focus routing with no display, and the order in which the
// window's listeners hear about it.
#include <gtest/gtest.h>

#include "KitFixture.h"
#include "toolkit/CButtonUI.h"
#include "toolkit/CComboUI.h"
#include "toolkit/CEditUI.h"

namespace qm::ui {
namespace {

using Seen = std::vector<std::string>;

const char* kButtons =
    "<Window caption=\"0,0,0,120\"><VerticalLayout>"
    "<HorizontalLayout height=\"20\">"
    "<Button name=\"one\" width=\"20\"/><Button name=\"two\" width=\"20\"/>"
    "<Button name=\"off\" width=\"20\" enabled=\"false\"/><Button name=\"gone\" width=\"20\" visible=\"false\"/>"
    "<Edit name=\"edit\" width=\"40\"/><Label name=\"label\"/>"
    "</HorizontalLayout>"
    "<CheckBox name=\"check\" height=\"20\" width=\"20\" selected=\"true\"/>"
    "<Option name=\"o1\" height=\"10\" group=\"g\" selected=\"true\"/><Option name=\"o2\" height=\"10\" group=\"g\"/>"
    "<Combo name=\"combo\" height=\"20\"><ListLabelElement text=\"a\" selected=\"true\"/>"
    "<ListLabelElement text=\"hidden\" visible=\"false\"/><ListLabelElement text=\"c\"/></Combo>"
    "<Text name=\"text\" height=\"20\" showhtml=\"true\" text=\"{a}Link{/a} and more words\"/>"
    "</VerticalLayout></Window>";

class KitEvents : public ::testing::Test {
 protected:
  KitEvents() : window_({{"main.xml", kButtons}}, {200, 200}) { window_.paint(); }
  test::KitWindow window_;
  CPaintManagerUI& manager() { return window_.manager(); }
  Seen& seen() { return window_.log().seen; }
};

TEST_F(KitEvents, ClickIsAReleaseInsideAfterAPressInside) {
  window_.click(10, 10);
  EXPECT_EQ(seen(), (Seen{"click:one:0"}));
  seen().clear();

  // Pressed, dragged off and released outside: nothing. The press is captured, so
  // releasing over another button does not click that one either.
  manager().OnMouseMove(10, 10);
  manager().OnButtonDown(10, 10, 1);
  EXPECT_TRUE(window_.host().isCaptured());
  manager().OnMouseMove(30, 10);
  manager().OnButtonUp(30, 10, 1);
  EXPECT_FALSE(window_.host().isCaptured());
  EXPECT_TRUE(seen().empty());

  // Dragged off and back before the release: a click.
  manager().OnButtonDown(10, 10, 1);
  manager().OnMouseMove(30, 10);
  manager().OnMouseMove(12, 12);
  manager().OnButtonUp(12, 12, 1);
  // Other buttons, a disabled button and a press that started outside do nothing.
  manager().OnButtonDown(10, 10, 3);
  manager().OnButtonUp(10, 10, 3);
  window_.click(50, 10);
  manager().OnButtonUp(10, 10, 1);
  EXPECT_EQ(seen(), (Seen{"click:one:0"}));
}

TEST_F(KitEvents, CheckBoxAndOptionNotifyTheClickBeforeTheyChange) {
  auto* check = window_.find<CCheckBoxUI>("check");
  std::vector<bool> checkedDuringClick;
  window_.log().onNotify = [&](TNotifyUI& msg) {
    if (msg.sType == "click" && msg.pSender == check) checkedDuringClick.push_back(check->IsChecked());
    // The press is over before anyone hears of the click.
    EXPECT_EQ(manager().GetPushed(), nullptr);
  };
  window_.click(10, 30);
  window_.click(10, 30);
  EXPECT_EQ(checkedDuringClick, (std::vector<bool>{true, false}));
  EXPECT_TRUE(check->IsChecked());
  window_.click(10, 55);  // o2
  window_.click(10, 55);  // o2 again: still selected, notified again
  EXPECT_EQ(seen(), (Seen{"click:check:0", "selectchanged:check:0", "click:check:0", "selectchanged:check:0",
                          "click:o2:0", "selectchanged:o2:0", "click:o2:0", "selectchanged:o2:0"}));
  EXPECT_FALSE(window_.find<COptionUI>("o1")->IsSelected());
}

TEST_F(KitEvents, AHandlerMayDestroyTheWindowsControls) {
  // The click rebuilds the window, destroying the check box in its own click; the
  // toggle that would follow must not touch it.
  auto skin = test::makeSkin({{"main.xml", kButtons}});
  window_.log().onNotify = [&](TNotifyUI& msg) {
    if (msg.sType == "click") {
      ASSERT_TRUE(manager().loadLayout(*skin, "main.xml"));
    }
  };
  window_.click(10, 30);
  EXPECT_EQ(seen(), (Seen{"click:check:0"}));
  EXPECT_EQ(manager().GetHot(), nullptr);
  EXPECT_EQ(manager().GetPushed(), nullptr);
  EXPECT_TRUE(window_.find<CCheckBoxUI>("check")->IsChecked());
}

TEST_F(KitEvents, LinksOfMarkupTextNotifyAndShowAHand) {
  const std::vector<TextLink>& links = window_.find<CTextUI>("text")->GetLinks();
  ASSERT_EQ(links.size(), 1u);
  const UIRect link = links[0].area;
  EXPECT_FALSE(isEmpty(link));
  const int x = (link.left + link.right) / 2, y = (link.top + link.bottom) / 2;
  manager().OnMouseMove(x, y);
  EXPECT_EQ(window_.host().cursor(), CursorShape::Hand);
  EXPECT_FALSE(manager().IsCaptionAt(x, y));  // a link is no drag area
  window_.click(x, y);
  window_.click(link.right + 40, y);  // the words after the link
  EXPECT_EQ(window_.host().cursor(), CursorShape::Arrow);
  EXPECT_EQ(seen(), (Seen{"link:text:0"}));
}

TEST_F(KitEvents, CaptionDragsExceptOverControlsThatTakeClicks) {
  EXPECT_TRUE(manager().IsCaptionAt(150, 10));   // a label
  EXPECT_TRUE(manager().IsCaptionAt(199, 30));   // the layout beside the check box
  EXPECT_FALSE(manager().IsCaptionAt(10, 10));   // a button
  EXPECT_FALSE(manager().IsCaptionAt(90, 10));   // an edit
  EXPECT_FALSE(manager().IsCaptionAt(150, 150));  // below the caption
}

TEST_F(KitEvents, TabWalksTheFocusableControlsAndEditsGetTheNativeEntry) {
  auto* edit = window_.find<CEditUI>("edit");
  std::vector<std::string> order;
  for (int i = 0; i < 8; ++i) {
    manager().OnKeyDown(UIKey::Tab, 0);
    order.push_back(manager().GetFocus()->GetName());
  }
  // Disabled and hidden controls are skipped; the combo's entries are not stops.
  EXPECT_EQ(order, (std::vector<std::string>{"one", "two", "edit", "check", "o1", "o2", "combo", "one"}));
  manager().OnKeyDown(UIKey::Tab, kModShift);
  EXPECT_EQ(manager().GetFocus()->GetName(), "combo");

  window_.click(90, 10);
  EXPECT_EQ(manager().GetFocus(), edit);
  EXPECT_EQ(window_.host().textEntry(), edit);
  EXPECT_EQ(window_.host().cursor(), CursorShape::IBeam);
  manager().OnKeyDown(UIKey::Tab, 0);
  EXPECT_EQ(window_.host().textEntry(), nullptr);

  // Keys reach the focused control: Space clicks a button.
  manager().SetFocus(window_.find<CButtonUI>("two"));
  manager().OnKeyDown(UIKey::Space, 0);
  EXPECT_EQ(seen(), (Seen{"click:two:0"}));
}

TEST_F(KitEvents, ComboOpensItsDropDownAndStepsOverHiddenEntries) {
  auto* combo = window_.find<CComboUI>("combo");
  EXPECT_EQ(combo->GetVisibleItems(), (std::vector<int>{0, 2}));
  manager().OnMouseMove(50, 70);
  manager().OnButtonDown(50, 70, 1);
  EXPECT_EQ(window_.host().dropDown(), combo);
  manager().OnButtonUp(50, 70, 1);
  manager().OnKeyDown(UIKey::Down, 0);
  manager().OnKeyDown(UIKey::Down, 0);  // already the last visible entry
  manager().OnKeyDown(UIKey::Up, 0);
  EXPECT_EQ(seen(), (Seen{"dropdown:combo:0", "itemselect:combo:2", "itemselect:combo:0"}));
}

TEST_F(KitEvents, HoverFollowsThePointerAndHidingDropsIt) {
  auto* one = window_.find<CButtonUI>("one");
  manager().OnMouseMove(10, 10);
  EXPECT_TRUE(one->IsHot());
  EXPECT_EQ(manager().GetHot(), one);
  manager().OnMouseMove(30, 10);
  EXPECT_FALSE(one->IsHot());
  manager().OnMouseMove(10, 10);
  manager().OnMouseLeave();
  EXPECT_FALSE(one->IsHot());

  manager().OnMouseMove(10, 10);
  manager().OnButtonDown(10, 10, 1);
  one->SetVisible(false);
  EXPECT_EQ(manager().GetHot(), nullptr);
  EXPECT_EQ(manager().GetPushed(), nullptr);
  manager().OnButtonUp(10, 10, 1);
  EXPECT_TRUE(seen().empty());
}

}  // namespace
}  // namespace qm::ui
