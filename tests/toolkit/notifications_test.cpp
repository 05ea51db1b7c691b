/*
 * Checks which notifications a CPaintManagerUI delivers to listeners registered with AddNotifier
 * as combo, option and tab selections change. The fixture loads a window with a three-entry combo,
 * two options in one group and a two-page tab layout. It adds the recorder only after loadLayout
 * returns, so each test starts with an empty log. Recorder flattens every message into
 * "type:sender:wParam:lParam", so whole sequences compare as one vector of strings.
 */
#include <gtest/gtest.h>

#include "ZipFixture.h"
#include "toolkit/CButtonUI.h"
#include "toolkit/CComboUI.h"
#include "toolkit/CContainerUI.h"
#include "toolkit/CTabLayoutUI.h"
#include "toolkit/CVerticalLayoutUI.h"
#include "toolkit/CPaintManagerUI.h"

namespace qm::ui {
namespace {

struct Recorder : INotifyUI {
  void Notify(TNotifyUI& msg) override {
    // A message with no sender gets an empty name field.
    seen.push_back(msg.sType + ":" + (msg.pSender ? msg.pSender->GetName() : "") + ":" +
                   std::to_string(msg.wParam) + ":" + std::to_string(msg.lParam));
  }
  std::vector<std::string> seen;
};

class Notifications : public ::testing::Test {
 protected:
  void SetUp() override {
    skin_ = test::makeSkin({{"main.xml",
                             "<Window><VerticalLayout>"
                             "<Combo name=\"combo\"><ListLabelElement text=\"a\"/>"
                             "<ListLabelElement text=\"b\" selected=\"true\"/><ListLabelElement text=\"c\"/></Combo>"
                             "<Option name=\"dot1\" group=\"dots\" selected=\"true\"/>"
                             "<Option name=\"dot2\" group=\"dots\"/>"
                             "<TabLayout name=\"tabs\"><Control/><Control/></TabLayout>"
                             "</VerticalLayout></Window>"}});
    ASSERT_TRUE(skin_);
    std::string error;
    ASSERT_TRUE(manager_.loadLayout(*skin_, "main.xml", nullptr, &error)) << error;
    manager_.AddNotifier(&recorder_);
  }
  std::shared_ptr<SkinPackage> skin_;
  CPaintManagerUI manager_;
  Recorder recorder_;
};

TEST_F(Notifications, BuildingNotifiesNothing) {
  // The selected entry and option of the document are the starting state.
  EXPECT_TRUE(recorder_.seen.empty());
  EXPECT_EQ(dynamic_cast<CComboUI*>(manager_.FindControl("combo"))->GetCurSel(), 1);
}

TEST_F(Notifications, ComboNotifiesOnlyARealChange) {
  auto* combo = dynamic_cast<CComboUI*>(manager_.FindControl("combo"));
  ASSERT_TRUE(combo);
  // Index 1 is already selected through selected="true", so the call succeeds but sends nothing.
  // Index 5 is past the three entries and fails. The call with both trailing arguments false
  // changes the selection silently. Only the move from 1 to 2 is heard, with wParam as the new
  // index and lParam as the old one.
  EXPECT_TRUE(combo->SelectItem(1));
  EXPECT_TRUE(recorder_.seen.empty());
  EXPECT_TRUE(combo->SelectItem(2));
  EXPECT_FALSE(combo->SelectItem(5));
  EXPECT_TRUE(combo->SelectItem(0, false, false));
  EXPECT_EQ(recorder_.seen, (std::vector<std::string>{"itemselect:combo:2:1"}));
}

TEST_F(Notifications, SelectingAnOptionAlwaysNotifiesAndItsGroupFollowsSilently) {
  auto* dot1 = dynamic_cast<COptionUI*>(manager_.FindControl("dot1"));
  auto* dot2 = dynamic_cast<COptionUI*>(manager_.FindControl("dot2"));
  ASSERT_TRUE(dot1 && dot2);
  dot1->Selected(true);  // already selected: still notifies
  // Selecting dot2 clears dot1 because they share the "dots" group, and that clearing sends no
  // message of its own.
  dot2->Selected(true);
  EXPECT_FALSE(dot1->IsSelected());
  EXPECT_EQ(recorder_.seen, (std::vector<std::string>{"selectchanged:dot1:0:0", "selectchanged:dot2:0:0"}));
}

TEST_F(Notifications, TabSelectionAndRemovedListeners) {
  auto* tabs = dynamic_cast<CTabLayoutUI*>(manager_.FindControl("tabs"));
  ASSERT_TRUE(tabs);
  // A second select of the page already shown is silent. After RemoveNotifier, the switch back to
  // page 0 is not heard either, leaving only the move from page 0 to page 1.
  tabs->SelectItem(1);
  tabs->SelectItem(1);
  manager_.RemoveNotifier(&recorder_);
  tabs->SelectItem(0);
  EXPECT_EQ(recorder_.seen, (std::vector<std::string>{"tabselect:tabs:1:0"}));
}

TEST_F(Notifications, ControlsAddedLaterBelongToTheWindow) {
  auto* tabs = dynamic_cast<CTabLayoutUI*>(manager_.FindControl("tabs"));
  ASSERT_TRUE(tabs);
  auto option = std::make_unique<COptionUI>();
  option->SetName("late");
  // Add takes ownership of the control and returns a raw pointer to it. Being added under a loaded
  // container is enough to attach it to the manager, find it by name and route its notifications.
  auto* late = dynamic_cast<COptionUI*>(tabs->Add(std::move(option)));
  ASSERT_TRUE(late);
  EXPECT_EQ(late->GetManager(), &manager_);
  EXPECT_EQ(manager_.FindControl("late"), late);
  late->Selected(true);
  EXPECT_EQ(recorder_.seen, (std::vector<std::string>{"selectchanged:late:0:0"}));
}

}  // namespace
}  // namespace qm::ui
