// Placement by the layouts: fixed and stretching sizes, limits, paddings, inset,
// child padding, floats, invisible children and tab pages.
#include <gtest/gtest.h>

#include "KitFixture.h"
#include "toolkit/CProgressUI.h"
#include "toolkit/CTabLayoutUI.h"

namespace qm::ui {
namespace {

// A control's name and the rectangle expected for it, as left, top, right, bottom.
struct Placed {
  const char* name;
  UIRect pos;
};

void expectPlaced(test::KitWindow& window, std::initializer_list<Placed> expected) {
  for (const Placed& p : expected) {
    const CControlUI* control = window.manager().FindControl(p.name);
    // An ASSERT in a helper returns from the helper only, so a missing name skips the later
    // entries while the test goes on.
    ASSERT_NE(control, nullptr) << p.name;
    const UIRect& at = control->GetPos();
    // The message prints the actual rectangle so a failure shows where the control went.
    EXPECT_EQ(at, p.pos) << p.name << " at " << at.left << "," << at.top << "," << at.right << "," << at.bottom;
  }
}

TEST(KitLayout, VerticalSharesTheRestAmongStretchingChildren) {
  test::KitWindow window(
      {{"main.xml",
        "<Window><VerticalLayout name=\"col\" inset=\"10,10,10,10\" childpadding=\"5\">"
        "<Control name=\"a\" height=\"30\" padding=\"0,2,0,3\"/>"
        "<Control name=\"b\"/>"
        "<Control name=\"c\" maxheight=\"40\"/>"
        "<Control name=\"hidden\" height=\"50\" visible=\"false\"/>"
        "<Control name=\"narrow\" width=\"20\" height=\"1\" padding=\"4,0,0,0\"/>"
        "<Control name=\"floating\" float=\"true\" pos=\"5,5,25,15\"/>"
        "</VerticalLayout></Window>"}},
      {100, 200});
  // Placement happens when the window paints, so positions are only read after this.
  window.paint();
  // Content 80 x 180. Fixed: a 30 + paddings 5, narrow 1, three gaps of 5 = 51; b and
  // c share 129: 64 each, c limited to 40. The invisible child takes no room.
  expectPlaced(window, {{"col", {0, 0, 100, 200}},
                        {"a", {10, 12, 90, 42}},
                        {"b", {10, 50, 90, 114}},
                        {"c", {10, 119, 90, 159}},
                        {"narrow", {14, 164, 34, 165}},
                        {"floating", {5, 5, 25, 15}},
                        {"hidden", {0, 0, 0, 0}}});
}

// 100 over three stretching children is 33 each, the last taking the remainder: 0..33, 33..66,
// 66..100; b's height 10 under top padding 3 gives 3..13, and c's minwidth 5 is below its share
// and changes nothing.
TEST(KitLayout, HorizontalGivesTheRoundingRemainderToTheLastStretchingChild) {
  test::KitWindow window({{"main.xml",
                           "<Window><HorizontalLayout>"
                           "<Control name=\"a\"/><Control name=\"b\" height=\"10\" padding=\"0,3,0,0\"/>"
                           "<Control name=\"c\" minwidth=\"5\"/>"
                           "</HorizontalLayout></Window>"}},
                         {100, 20});
  window.paint();
  expectPlaced(window, {{"a", {0, 0, 33, 20}}, {"b", {33, 3, 66, 13}}, {"c", {66, 0, 100, 20}}});
}

TEST(KitLayout, TabLayoutPlacesItsCurrentPageOnly) {
  test::KitWindow window({{"main.xml",
                           "<Window><TabLayout name=\"tabs\" inset=\"2,2,2,2\">"
                           "<VerticalLayout name=\"p0\"><Control name=\"in0\" height=\"10\"/></VerticalLayout>"
                           "<VerticalLayout name=\"p1\" padding=\"1,1,1,1\"><Control name=\"in1\" height=\"10\"/>"
                           "</VerticalLayout></TabLayout></Window>"}},
                         {50, 50});
  window.paint();
  // The inset of 2 gives p0 2..48; the page not shown gets an empty rectangle.
  expectPlaced(window, {{"p0", {2, 2, 48, 48}}, {"in0", {2, 2, 48, 12}}, {"p1", {0, 0, 0, 0}}});
  EXPECT_EQ(window.manager().FindControlAt(20, 5), window.manager().FindControl("in0"));

  // Selecting a page asks for a new layout, which only takes effect at the next paint.
  ASSERT_TRUE(window.find<CTabLayoutUI>("tabs")->SelectItem(1));
  EXPECT_TRUE(window.manager().IsUpdateNeeded());
  window.paint();
  // p1's padding of 1 inside the inset of 2 puts it at 3..47.
  expectPlaced(window, {{"p1", {3, 3, 47, 47}}, {"in1", {3, 3, 47, 13}}});
  // The page put away is neither hit nor painted, whatever its old rectangle.
  EXPECT_EQ(window.manager().FindControlAt(20, 5), window.manager().FindControl("in1"));
}

TEST(KitLayout, SettersAskForLayoutOrRepaintAndNeverPaint) {
  test::KitWindow window({{"main.xml",
                           "<Window><VerticalLayout>"
                           "<Progress name=\"bar\" height=\"10\"/><Control name=\"below\" height=\"10\"/>"
                           "</VerticalLayout></Window>"}},
                         {100, 40});
  window.paint();
  // The first call clears what the first paint left, so later calls see only what setters asked
  // for.
  window.host().takeDirty();
  auto* bar = window.find<CProgressUI>("bar");
  bar->SetValue(50);
  EXPECT_FALSE(window.manager().IsUpdateNeeded());
  // A new value asks only to repaint the bar's own rectangle, with no new layout.
  EXPECT_EQ(window.host().takeDirty(), (UIRect{0, 0, 100, 10}));
  bar->SetValue(50);  // no change, nothing to repaint
  // An empty UIRect means no repaint was asked for.
  EXPECT_EQ(window.host().takeDirty(), UIRect{});

  bar->SetVisible(false);
  EXPECT_TRUE(window.manager().IsUpdateNeeded());
  // Hiding asks for layout, but layout waits for the next paint, so below stays put until then.
  EXPECT_EQ(window.manager().FindControl("below")->GetPos(), (UIRect{0, 10, 100, 20}));  // not moved yet
  window.paint();
  EXPECT_EQ(window.manager().FindControl("below")->GetPos(), (UIRect{0, 0, 100, 10}));
}

}  // namespace
}  // namespace qm::ui
