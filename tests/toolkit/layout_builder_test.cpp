/*
 * Builds window layouts from XML skins held in an in-memory package and checks what the paint
 * manager and its controls end up holding. Every test goes through load, which appends the main
 * document to a skin made by makeSkin and has a fresh CPaintManagerUI run loadLayout on it,
 * optionally with a builder callback, keeping the success flag and error text. find then looks a
 * control up by name and casts it to the expected class, reporting a missing name and a wrong
 * class separately. The cases cover fonts, window and control attributes, Default lists, includes,
 * tab and combo selection, option groups, progress ratios, callback-built elements and
 * free-standing trees from buildControlTree.
 */
#include <gtest/gtest.h>

#include "ZipFixture.h"
#include "toolkit/CButtonUI.h"
#include "toolkit/CComboUI.h"
#include "toolkit/CContainerUI.h"
#include "toolkit/CTabLayoutUI.h"
#include "toolkit/CVerticalLayoutUI.h"
#include "toolkit/CEditUI.h"
#include "toolkit/CLabelUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CProgressUI.h"
#include "toolkit/DialogBuilder.h"

namespace qm::ui {
namespace {

using test::makeSkin;
using test::ZipEntry;

// Loads `main` (plus further entries) as a window; fails the test when it does not build.
struct Loaded {
  // Held in the result so the package built for a test lives as long as the Loaded value and its
  // manager do.
  std::shared_ptr<SkinPackage> skin;
  // Each Loaded gets its own manager, so fonts, defaults and control trees never carry over from
  // one test to another.
  std::unique_ptr<CPaintManagerUI> manager = std::make_unique<CPaintManagerUI>();
  // Filled by loadLayout through the pointer passed in load; tests print it whenever ok is false.
  std::string error;
  // Stays false when makeSkin yields no package, because the && in load stops before loadLayout is
  // called.
  bool ok = false;
};

// `more` is taken by value so the main entry can be appended without touching the caller's vector;
// included documents go in first and main.xml last.
Loaded load(const std::string& main, std::vector<ZipEntry> more = {}, IDialogBuilderCallback* callback = nullptr) {
  Loaded loaded;
  // The root document is always stored as main.xml, the same name handed to loadLayout below.
  more.push_back({"main.xml", main});
  loaded.skin = makeSkin(more);
  // If the skin is null the right-hand side never runs, so error stays empty and ok stays false.
  loaded.ok = loaded.skin && loaded.manager->loadLayout(*loaded.skin, "main.xml", callback, &loaded.error);
  return loaded;
}

// Uses EXPECT rather than ASSERT so it can still return; callers ASSERT_TRUE on the result before
// touching it.
template <class T>
T* find(const Loaded& loaded, const char* name) {
  CControlUI* control = loaded.manager->FindControl(name);
  EXPECT_NE(control, nullptr) << name;
  T* typed = dynamic_cast<T*>(control);
  // typed is null both when no control has the name and when the control is of another class; the
  // message names the actual class, or "nothing" for the first case.
  EXPECT_NE(typed, nullptr) << name << " is a " << (control ? control->GetClass() : "nothing");
  return typed;
}

// Fonts are numbered by their position in the document, and any id attribute on a Font is ignored.
TEST(LayoutBuilder, SeventeenFontsAreNumberedInDocumentOrderWhateverTheirIds) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Window size=\"650,560\">\n";
  for (int i = 0; i < 17; ++i) {
    // The last nine carry ids 8..16, but in reverse: numbering must ignore them.
    const std::string id = i >= 8 ? " id=\"" + std::to_string(24 - i) + "\"" : "";
    // Font i gets face "Face<i>" and size 10 + i; only font 2 is bold, font 5 italic, font 16
    // underlined, and font 3 marked default.
    xml += "<Font" + id + " name=\"Face" + std::to_string(i) + "\" size=\"" + std::to_string(10 + i) + "\"" +
           (i == 2 ? " bold=\"true\"" : "") + (i == 5 ? " italic=\"true\"" : "") +
           (i == 16 ? " underline=\"true\"" : "") + (i == 3 ? " default=\"true\"" : "") + "/>\n";
  }
  // The XML comment before the tree checks that comments between Font elements and the root do not
  // stop the builder.
  xml += "<!-- the tree --><VerticalLayout name=\"root\"/></Window>";
  const auto loaded = load(xml);
  ASSERT_TRUE(loaded.ok) << loaded.error;
  ASSERT_EQ(loaded.manager->GetFontCount(), 17);
  for (int i = 0; i < 17; ++i) {
    SCOPED_TRACE(i);
    const FontInfo* font = loaded.manager->GetFont(i);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->name, "Face" + std::to_string(i));
    EXPECT_EQ(font->size, 10 + i);
    EXPECT_EQ(font->bold, i == 2);
    EXPECT_EQ(font->italic, i == 5);
    EXPECT_EQ(font->underline, i == 16);
  }
  // Index -1 resolves to the font marked default, which here is index 3.
  EXPECT_EQ(loaded.manager->GetFont(-1), loaded.manager->GetFont(3));
  // One past the last index answers null rather than wrapping or clamping.
  EXPECT_EQ(loaded.manager->GetFont(17), nullptr);
}

TEST(LayoutBuilder, FontFaceKeepsAtMostThirtyOneCharacters) {
  // A 40-character face is cut to its first 31 characters.
  const auto loaded = load("<Window><Font name=\"" + std::string(40, 'x') + "\" size=\"13\"/><Label/></Window>");
  ASSERT_TRUE(loaded.ok) << loaded.error;
  EXPECT_EQ(loaded.manager->GetFont(0)->name, std::string(31, 'x'));
}

TEST(LayoutBuilder, WindowAttributes) {
  // The unknown attribute must be ignored rather than failing the load; alpha is written as 300 to
  // exercise the upper bound.
  const auto loaded = load(
      "<Window size=\"650,560\" sizebox=\"4,4,6,6\" caption=\"0,0,0,310\" roundcorner=\"2,2\" mininfo=\"100,50\" "
      "maxinfo=\"900,700\" alpha=\"300\" bktrans=\"true\" showshadow=\"false\" gdiplustext=\"true\" "
      "linkfontcolor=\"#ff28bf74\" linkhoverfontcolor=\"#ffe18407\" defaultfontcolor=\"#e6e6e6\" "
      "shadowsize=\"5\" shadowposition=\"1,2\" shadowcorner=\"3,3,3,3\" shadowcolor=\"#80000000\" "
      "shadowimage=\"file='skin/shadow.png' corner='9,9,9,9'\" unknown=\"x\">"
      "<HorizontalLayout/></Window>");
  ASSERT_TRUE(loaded.ok) << loaded.error;
  const WindowAttributes& w = loaded.manager->GetWindowAttributes();
  EXPECT_EQ(w.size, (UISize{650, 560}));
  EXPECT_EQ(w.sizeBox, (UIRect{4, 4, 6, 6}));
  EXPECT_EQ(w.caption, (UIRect{0, 0, 0, 310}));
  EXPECT_EQ(w.roundCorner, (UISize{2, 2}));
  EXPECT_EQ(w.minInfo, (UISize{100, 50}));
  EXPECT_EQ(w.maxInfo, (UISize{900, 700}));
  // alpha="300" is clamped to 255.
  EXPECT_EQ(w.alpha, 255);
  // bktrans is the attribute that sets layeredBackground.
  EXPECT_TRUE(w.layeredBackground);
  EXPECT_FALSE(w.showShadow);
  EXPECT_TRUE(w.gdiplusText);
  EXPECT_EQ(w.linkFontColor, 0xFF28BF74u);
  EXPECT_EQ(w.linkHoverFontColor, 0xFFE18407u);
  // A six-digit colour leaves the alpha byte zero: #e6e6e6 becomes 0x00E6E6E6, not 0xFFE6E6E6.
  EXPECT_EQ(w.defaultFontColor, 0x00E6E6E6u);
  EXPECT_EQ(w.shadowSize, 5);
  EXPECT_EQ(w.shadowPosition, (UISize{1, 2}));
  EXPECT_EQ(w.shadowCorner, (UIRect{3, 3, 3, 3}));
  EXPECT_EQ(w.shadowColor, 0x80000000u);
  EXPECT_EQ(w.shadowImage.file, "skin/shadow.png");
  EXPECT_EQ(loaded.manager->GetRoot()->GetClass(), "HorizontalLayout");

  // The disabled colour is not set by the XML here; this only checks that the setter and getter
  // round-trip.
  loaded.manager->SetDefaultDisabledColor(0xFFFFFFFF);
  EXPECT_EQ(loaded.manager->GetDefaultDisabledColor(), 0xFFFFFFFFu);
}

// disableimage is not the disabledimage attribute, so the first button's disabled image stays
// empty while its other images parse.
TEST(LayoutBuilder, DisableImageIsNotTheDisabledImage) {
  const auto loaded = load(
      "<Window><HorizontalLayout>"
      "<Button name=\"yes\" normalimage=\"file='skin\\btn_yes.png' source='0,0,110,28'\" "
      "hotimage=\"file='skin\\btn_yes.png' source='110,0,220,28'\" disableimage=\"file='skin\\btn_yes.png' "
      "source='330,0,440,28'\"/>"
      "<Button name=\"no\" disabledimage=\"skin\\btn_no.png\"/>"
      "</HorizontalLayout></Window>");
  ASSERT_TRUE(loaded.ok) << loaded.error;
  auto* yes = find<CButtonUI>(loaded, "yes");
  ASSERT_TRUE(yes);
  EXPECT_TRUE(yes->GetDisabledImage().empty());
  EXPECT_EQ(yes->GetNormalImage().source, (UIRect{0, 0, 110, 28}));
  EXPECT_EQ(yes->GetHotImage().source, (UIRect{110, 0, 220, 28}));
  auto* no = find<CButtonUI>(loaded, "no");
  ASSERT_TRUE(no);
  // A bare file name is accepted as a whole image value, and the backslash is kept as written.
  EXPECT_EQ(no->GetDisabledImage().file, "skin\\btn_no.png");
}

// Layout attributes on a container and text, alignment and colour attributes on a label, then
// border widths set as a whole and per side.
TEST(LayoutBuilder, CommonControlAttributes) {
  const auto loaded = load(
      "<Window><VerticalLayout name=\"top\" bkimage=\"skin\\backgroud.png\" bordersize=\"1\" "
      "bordercolor=\"#e6e6e6\" height=\"360\" inset=\"30,20,30,20\" childpadding=\"5\" vscrollbar=\"true\">"
      "<Label name=\"l\" text=\"Select Language : \" tooltip=\"tip\" userdata=\"data\" width=\"300\" "
      "padding=\"30,0,0,0\" visible=\"false\" enabled=\"false\" font=\"8\" textcolor=\"#ff472e01\" "
      "align=\"right\" valign=\"bottom\" showhtml=\"true\" textpadding=\"1,2,3,4\" bkcolor=\"#FF386382\"/>"
      "<Control name=\"box\" bordersize=\"1,0,2,2\" borderround=\"4,4\"/>"
      "<Control name=\"sides\" bordersize=\"3\" leftbordersize=\"7\" bottombordersize=\"oops\"/>"
      "</VerticalLayout></Window>");
  ASSERT_TRUE(loaded.ok) << loaded.error;
  auto* top = find<CVerticalLayoutUI>(loaded, "top");
  ASSERT_TRUE(top);
  EXPECT_EQ(top->GetBkImage().file, "skin\\backgroud.png");
  // A single number for bordersize applies to all four sides.
  EXPECT_EQ(top->GetBorderSize(), (UIRect{1, 1, 1, 1}));
  EXPECT_EQ(top->GetBorderColor(), 0x00E6E6E6u);
  EXPECT_EQ(top->GetFixedHeight(), 360);
  EXPECT_EQ(top->GetInset(), (UIRect{30, 20, 30, 20}));
  EXPECT_EQ(top->GetChildPadding(), 5);
  EXPECT_TRUE(top->HasVScrollBar());

  auto* label = find<CLabelUI>(loaded, "l");
  ASSERT_TRUE(label);
  EXPECT_EQ(label->GetText(), "Select Language : ");
  EXPECT_EQ(label->GetToolTip(), "tip");
  EXPECT_EQ(label->GetUserData(), "data");
  EXPECT_EQ(label->GetFixedWidth(), 300);
  EXPECT_EQ(label->GetPadding(), (UIRect{30, 0, 0, 0}));
  EXPECT_FALSE(label->IsVisible());
  EXPECT_FALSE(label->IsEnabled());
  EXPECT_EQ(label->GetFont(), 8);
  EXPECT_EQ(label->GetTextColor(), 0xFF472E01u);
  EXPECT_EQ(label->GetAlign(), HorizontalAlign::Right);
  EXPECT_EQ(label->GetVAlign(), VerticalAlign::Bottom);
  EXPECT_TRUE(label->IsShowHtml());
  EXPECT_EQ(label->GetTextPadding(), (UIRect{1, 2, 3, 4}));
  EXPECT_EQ(label->GetBkColor(), 0xFF386382u);
  // Nesting in the XML sets the parent pointer to the enclosing layout.
  EXPECT_EQ(label->GetParent(), top);

  // Four numbers set each side separately, in the same order as UIRect, whose first field is the
  // left side.
  EXPECT_EQ(loaded.manager->FindControl("box")->GetBorderSize(), (UIRect{1, 0, 2, 2}));
  EXPECT_EQ(loaded.manager->FindControl("box")->GetBorderRound(), (UISize{4, 4}));
  // One width for all, then the left side alone; a malformed side keeps its width.
  EXPECT_EQ(loaded.manager->FindControl("sides")->GetBorderSize(), (UIRect{7, 3, 3, 3}));
}

// A malformed value leaves the attribute at whatever it held before; duplicate attributes cannot
// express this, so the second load uses a Default list.
TEST(LayoutBuilder, MalformedValuesKeepTheAttributeAsItWas) {
  const auto loaded = load(
      "<Window><HorizontalLayout>"
      "<Label name=\"l\" width=\"40\" width=\"wide\" textcolor=\"#ff000000\" textcolor=\"red\" "
      "padding=\"1,2,3,4\" padding=\"1,2\" align=\"center\" align=\"middle\" bkimage=\"a.png\" "
      "bkimage=\"file='b.png\"/>"
      "</HorizontalLayout></Window>");
  // tinyxml2 refuses duplicate attributes on one element: the document is malformed.
  EXPECT_FALSE(loaded.ok);
  // The error text carries the XML parser's complaint.
  EXPECT_NE(loaded.error.find("not well-formed"), std::string::npos) << loaded.error;

  // The Default supplies valid values first; the label's own values ("wide", "red", a two-number
  // padding, "middle", an unterminated quote) all fail to parse, so each Default value must
  // survive.
  const auto fixed = load(
      "<Window><Default name=\"Label\" value=\"width=&quot;40&quot; textcolor=&quot;#ff000000&quot; "
      "padding=&quot;1,2,3,4&quot; align=&quot;center&quot; bkimage=&quot;a.png&quot;\"/>"
      "<HorizontalLayout><Label name=\"l\" width=\"wide\" textcolor=\"red\" padding=\"1,2\" align=\"middle\" "
      "bkimage=\"file='b.png\"/></HorizontalLayout></Window>");
  ASSERT_TRUE(fixed.ok) << fixed.error;
  auto* label = find<CLabelUI>(fixed, "l");
  ASSERT_TRUE(label);
  EXPECT_EQ(label->GetFixedWidth(), 40);
  EXPECT_EQ(label->GetTextColor(), 0xFF000000u);
  EXPECT_EQ(label->GetPadding(), (UIRect{1, 2, 3, 4}));
  EXPECT_EQ(label->GetAlign(), HorizontalAlign::Center);
  EXPECT_EQ(label->GetBkImage().file, "a.png");
}

// A Default applies only to elements of its class that come after it, and it is applied before the
// element's own attributes.
TEST(LayoutBuilder, DefaultsComeBeforeOwnAttributesAndOnlyForLaterControls) {
  const auto loaded = load(
      "<Window><HorizontalLayout>"
      "<Button name=\"before\"/>"
      "<Default name=\"Button\" value=\"width=&quot;110&quot; height=&quot;28&quot; textcolor=&quot;#FFFFFFFF&quot;\"/>"
      "<Button name=\"plain\"/>"
      "<Button name=\"own\" width=\"200\"/>"
      "<Label name=\"label\"/>"
      "</HorizontalLayout></Window>");
  ASSERT_TRUE(loaded.ok) << loaded.error;
  auto* plain = find<CButtonUI>(loaded, "plain");
  auto* own = find<CButtonUI>(loaded, "own");
  ASSERT_TRUE(plain && own);
  EXPECT_EQ(plain->GetFixedWidth(), 110);
  EXPECT_EQ(plain->GetFixedHeight(), 28);
  EXPECT_EQ(plain->GetTextColor(), 0xFFFFFFFFu);
  EXPECT_EQ(own->GetFixedWidth(), 200);
  // width came from the element and overrode 110, but height still comes from the Default.
  EXPECT_EQ(own->GetFixedHeight(), 28);
  // "before" precedes the Default, so its width stays at the unset value 0.
  EXPECT_EQ(loaded.manager->FindControl("before")->GetFixedWidth(), 0);
  EXPECT_EQ(loaded.manager->FindControl("label")->GetFixedWidth(), 0);
  // Defaults are stored by class name; none was declared for Label.
  ASSERT_NE(loaded.manager->GetDefaultAttributeList("Button"), nullptr);
  EXPECT_EQ(loaded.manager->GetDefaultAttributeList("Label"), nullptr);
}

// Two assignments of one attribute in a single Default value leave the later one in effect.
TEST(LayoutBuilder, LaterAttributeWins) {
  // Duplicate attributes are not XML; an overriding pair reaches a control through a
  // Default value, which is applied in its written order.
  const auto loaded = load(
      "<Window><Default name=\"Label\" value=\"text=&quot;first&quot; text=&quot;second&quot;\"/>"
      "<HorizontalLayout><Label name=\"a\"/><Label name=\"b\" text=\"own\" visible=\"false\" "
      "bordersize=\"1,0,2,2\" leftbordersize=\"5\"/></HorizontalLayout></Window>");
  ASSERT_TRUE(loaded.ok) << loaded.error;
  EXPECT_EQ(loaded.manager->FindControl("a")->GetText(), "second");
  CControlUI* b = loaded.manager->FindControl("b");
  EXPECT_EQ(b->GetText(), "own");
  // bordersize 1,0,2,2 followed by leftbordersize 5 replaces only the left side, giving {5, 0, 2,
  // 2}.
  EXPECT_EQ(b->GetBorderSize(), (UIRect{5, 0, 2, 2}));
}

// Children are added before the container's own attributes, so selectedid can name a page that
// appears after it in the XML.
TEST(LayoutBuilder, ChildrenJoinBeforeTheParentsAttributes) {
  const auto loaded = load(
      "<Window><VerticalLayout>"
      "<TabLayout name=\"tabs\" selectedid=\"1\"><Control name=\"p0\"/><Control name=\"p1\"/></TabLayout>"
      "<TabLayout name=\"far\" selectedid=\"7\"><Control/><Control/></TabLayout>"
      "<TabLayout name=\"empty\"/>"
      "</VerticalLayout></Window>");
  ASSERT_TRUE(loaded.ok) << loaded.error;
  auto* tabs = find<CTabLayoutUI>(loaded, "tabs");
  ASSERT_TRUE(tabs);
  EXPECT_EQ(tabs->GetCurSel(), 1);
  EXPECT_TRUE(tabs->GetItemAt(0)->IsVisible());  // pages keep their own visibility
  // selectedid 7 is beyond the two pages, so the first page is selected instead.
  EXPECT_EQ(find<CTabLayoutUI>(loaded, "far")->GetCurSel(), 0);
  // A tab layout without pages reports -1.
  EXPECT_EQ(find<CTabLayoutUI>(loaded, "empty")->GetCurSel(), -1);
  // Index 2 is past the two pages: SelectItem fails and leaves the selection at 1.
  EXPECT_FALSE(tabs->SelectItem(2));
  EXPECT_EQ(tabs->GetCurSel(), 1);
  EXPECT_TRUE(tabs->SelectItem(0));
  EXPECT_EQ(tabs->GetCurSel(), 0);
}

// Combo items keep their document order and attributes, and selected="true" on an item makes it
// the current one.
TEST(LayoutBuilder, ComboEntriesInOrderWithTheSelectedOne) {
  const auto loaded = load(
      "<Window><HorizontalLayout>"
      "<Combo name=\"language_combox\" width=\"300\" height=\"28\" dropboxsize=\"300,250\" itemfont=\"1\" "
      "itemtextcolor=\"#FF000000\" itemalign=\"center\" normalimage=\"skin\\Combo_nor.png\" "
      "hotimage=\"skin\\combo_over.png\" dropbox=\"vscrollbar=&quot;true&quot;\">"
      "<ListLabelElement text=\" English\" height=\"28\" selected=\"true\"/>"
      "<ListLabelElement text=\" Italiano\" height=\"28\" visible=\"false\"/>"
      "<ListLabelElement text=\" Deutsch\" height=\"28\" tooltip=\"de\"/>"
      "</Combo></HorizontalLayout></Window>");
  ASSERT_TRUE(loaded.ok) << loaded.error;
  auto* combo = find<CComboUI>(loaded, "language_combox");
  ASSERT_TRUE(combo);
  ASSERT_EQ(combo->GetCount(), 3);
  EXPECT_EQ(combo->GetCurSel(), 0);
  EXPECT_EQ(combo->GetItemAt(0)->GetText(), " English");
  EXPECT_FALSE(combo->GetItemAt(1)->IsVisible());
  EXPECT_EQ(combo->GetItemAt(2)->GetToolTip(), "de");
  EXPECT_EQ(combo->GetItemAt(2)->GetFixedHeight(), 28);
  EXPECT_EQ(combo->GetItemAt(3), nullptr);
  EXPECT_EQ(combo->GetDropBoxSize(), (UISize{300, 250}));
  // The dropbox value is kept as a raw attribute string, with the &quot; entities already turned
  // into quotes by the XML parser.
  EXPECT_EQ(combo->GetDropBoxAttributeList(), "vscrollbar=\"true\"");
  EXPECT_EQ(combo->GetItemStyle().font, 1);
  EXPECT_EQ(combo->GetItemStyle().align, HorizontalAlign::Center);
  EXPECT_EQ(combo->GetStateImages().normal.file, "skin\\Combo_nor.png");
  auto* english = dynamic_cast<CListLabelElementUI*>(combo->GetItemAt(0));
  ASSERT_TRUE(english);
  EXPECT_TRUE(english->IsSelected());
  // Items built inside a Combo report the combo as their owner.
  EXPECT_EQ(english->GetOwner(), combo);

  // Selecting another item clears the flag on the one selected before.
  EXPECT_TRUE(combo->SelectItem(2));
  EXPECT_EQ(combo->GetCurSel(), 2);
  EXPECT_FALSE(english->IsSelected());
  // Indices 3 and -1 are out of range: both calls fail and the selection stays 2.
  EXPECT_FALSE(combo->SelectItem(3));
  EXPECT_FALSE(combo->SelectItem(-1));
  EXPECT_EQ(combo->GetCurSel(), 2);
}

// Option groups, a check box, a progress bar, an edit and a rich edit built from one window.
TEST(LayoutBuilder, OptionsProgressEditAndRichEdit) {
  const auto loaded = load(
      "<Window><VerticalLayout>"
      "<HorizontalLayout childpadding=\"10\">"
      "<Option name=\"o1\" group=\"image_play_option\" selected=\"true\" width=\"6\" height=\"6\" "
      "normalimage=\"skin\\OptionNormal.png\" selectedimage=\"skin\\OptionSelected.png\"/>"
      "<Option name=\"o2\" group=\"image_play_option\" selected=\"true\"/>"
      "<Option name=\"o3\" group=\"image_play_option\"/>"
      "</HorizontalLayout>"
      "<CheckBox name=\"agree\" selected=\"true\" normalimage=\"skin\\checkbox_h.png\" selectedimage=\"skin\\checkbox_p.png\"/>"
      "<Progress name=\"bar\" height=\"6\" min=\"0\" max=\"100\" value=\"0\" hor=\"true\" "
      "foreimage=\"skin\\progress.png\" bkimage=\"skin\\bkprogress.png\" isstretchfore=\"false\"/>"
      "<Edit name=\"path\" width=\"470\" height=\"28\" readonly=\"true\" maxchar=\"260\" tipvalue=\"folder\" "
      "passwordchar=\"\xE2\x97\x8F\" textcolor=\"#FF3D3D3D\" normalimage=\"skin\\edit.png\"/>"
      "<RichEdit name=\"license_english\" readonly=\"true\" visible=\"false\" vscrollbar=\"true\" font=\"12\" "
      "text=\"{f 10}EULA{/f}{n}{/n}{p}text{/p}\"/>"
      "</VerticalLayout></Window>");
  ASSERT_TRUE(loaded.ok) << loaded.error;
  auto* o1 = find<COptionUI>(loaded, "o1");
  auto* o2 = find<COptionUI>(loaded, "o2");
  auto* o3 = find<COptionUI>(loaded, "o3");
  ASSERT_TRUE(o1 && o2 && o3);
  EXPECT_FALSE(o1->IsSelected());  // the later selected option of the group took over
  EXPECT_TRUE(o2->IsSelected());
  EXPECT_EQ(o1->GetSelectedImage().file, "skin\\OptionSelected.png");
  // Selecting o3 in code clears o2, as both share the group "image_play_option".
  o3->Selected(true);
  EXPECT_FALSE(o2->IsSelected());
  EXPECT_TRUE(o3->IsSelected());

  auto* agree = find<CCheckBoxUI>(loaded, "agree");
  ASSERT_TRUE(agree);
  EXPECT_TRUE(agree->IsChecked());
  // agree has no group, so selecting an option never clears it.
  o3->Selected(true);
  EXPECT_TRUE(agree->IsChecked());  // not in the group

  auto* bar = find<CProgressUI>(loaded, "bar");
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->GetMaxValue(), 100);
  EXPECT_FALSE(bar->IsStretchForeImage());
  EXPECT_EQ(bar->GetForeImage().file, "skin\\progress.png");
  // With min 0 and max 100, value 45 gives (45 - 0) / (100 - 0) = 0.45.
  bar->SetValue(45);
  EXPECT_EQ(bar->GetValue(), 45);
  EXPECT_DOUBLE_EQ(bar->GetFillRatio(), 0.45);

  auto* edit = find<CEditUI>(loaded, "path");
  ASSERT_TRUE(edit);
  EXPECT_TRUE(edit->IsReadOnly());
  EXPECT_EQ(edit->GetMaxChar(), 260);
  EXPECT_EQ(edit->GetTipValue(), "folder");
  // The password character is kept as its whole three-byte UTF-8 sequence.
  EXPECT_EQ(edit->GetPasswordChar(), "\xE2\x97\x8F");
  EXPECT_EQ(edit->GetTextColor(), 0xFF3D3D3Du);
  EXPECT_EQ(edit->GetStateImages().normal.file, "skin\\edit.png");

  auto* rich = find<CRichEditUI>(loaded, "license_english");
  ASSERT_TRUE(rich);
  EXPECT_TRUE(rich->IsReadOnly());
  EXPECT_FALSE(rich->IsVisible());
  EXPECT_TRUE(rich->HasVScrollBar());
  EXPECT_EQ(rich->GetFont(), 12);
  // Rich edit markup is stored as written, not interpreted.
  EXPECT_EQ(rich->GetText(), "{f 10}EULA{/f}{n}{/n}{p}text{/p}");
}

TEST(LayoutBuilder, ProgressFillStaysInsideTheBar) {
  // One bar is reused, so every case sets min, max and value anew before reading the ratio.
  CProgressUI bar;
  const struct {
    int min, max, value;
    double ratio;
  } cases[] = {{0, 100, -5, 0.0}, {0, 100, 150, 1.0}, {10, 20, 15, 0.5}, {5, 5, 5, 0.0}, {100, 0, 50, 0.0}};
  for (const auto& c : cases) {
    bar.SetMinValue(c.min);
    bar.SetMaxValue(c.max);
    bar.SetValue(c.value);
    EXPECT_DOUBLE_EQ(bar.GetFillRatio(), c.ratio) << c.min << ".." << c.max << " at " << c.value;
  }
}

// Include builds its source at its own position; source names match ignoring case and with
// backslashes as slashes, count repeats the build, and count 0 builds nothing.
TEST(LayoutBuilder, IncludeBuildsItsSourceInPlaceCountTimes) {
  const auto loaded = load(
      "<Window><VerticalLayout name=\"root\">"
      "<Label name=\"first\"/>"
      "<Include source=\"Row.XML\" count=\"3\"/>"
      "<Include source=\"sub\\Part.xml\"/>"
      "<Include source=\"row.xml\" count=\"0\"/>"
      "<Label name=\"last\"/>"
      "</VerticalLayout></Window>",
      {{"row.xml", "<HorizontalLayout name=\"row\"><Button name=\"b\"/></HorizontalLayout>"},
       {"sub/part.xml", "<?xml version=\"1.0\"?><Label name=\"part\" text=\"included\"/>"}});
  ASSERT_TRUE(loaded.ok) << loaded.error;
  auto* root = find<CVerticalLayoutUI>(loaded, "root");
  ASSERT_TRUE(root);
  // 1 label + 3 rows + 1 part + 0 + 1 label = 6 children.
  ASSERT_EQ(root->GetCount(), 6);
  EXPECT_EQ(root->GetItemAt(0)->GetName(), "first");
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(root->GetItemAt(i)->GetName(), "row");
    // Each included tree is parented to the layout holding the Include element.
    EXPECT_EQ(root->GetItemAt(i)->GetParent(), root);
    ASSERT_EQ(root->GetItemAt(i)->AsContainer()->GetCount(), 1);
  }
  // The included document's XML declaration does not stop its root from being built.
  EXPECT_EQ(root->GetItemAt(4)->GetText(), "included");
  EXPECT_EQ(root->GetItemAt(5)->GetName(), "last");
  // Copies share names: the first in document order is found.
  EXPECT_EQ(loaded.manager->FindControl("b"), root->GetItemAt(1)->AsContainer()->GetItemAt(0));
}

// An included document whose root is not a control still registers its Image and Default
// declarations for the whole window, and adds no control.
TEST(LayoutBuilder, IncludedDocumentDeclaresImagesAndDefaultsForTheWindow) {
  const auto loaded = load(
      "<Window><Include source=\"scrollbar.xml\"/>"
      "<VerticalLayout><Label name=\"after\"/></VerticalLayout></Window>",
      {{"scrollbar.xml",
        "<ScrollbarConfig><Image name=\"scrollbar.bmp\" restype=\"FILE\" mask=\"#FFFF00FF\"/>"
        "<Default name=\"Label\" value=\"height=&quot;17&quot;\"/></ScrollbarConfig>"}});
  ASSERT_TRUE(loaded.ok) << loaded.error;
  // Image declarations are looked up without regard to case: SCROLLBAR.BMP finds the entry
  // declared as scrollbar.bmp.
  const ImageDeclaration* image = loaded.manager->GetImageDeclaration("SCROLLBAR.BMP");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->mask, 0xFFFF00FFu);
  EXPECT_EQ(image->restype, "FILE");
  // The Default from the included file applies to a Label that comes later in the main document.
  EXPECT_EQ(loaded.manager->FindControl("after")->GetFixedHeight(), 17);
  // The window's root is the VerticalLayout, not anything from the include.
  EXPECT_EQ(loaded.manager->GetRoot()->GetClass(), "VerticalLayout");
}

// Records every class name the builder offers, in order, and builds a CVerticalLayoutUI only for
// "Slide"; all other names get null.
class RecordingCallback : public IDialogBuilderCallback {
 public:
  std::unique_ptr<CControlUI> CreateControl(const std::string& className) override {
    asked.push_back(className);
    if (className == "Slide") return std::make_unique<CVerticalLayoutUI>();
    return nullptr;
  }
  std::vector<std::string> asked;
};

TEST(LayoutBuilder, UnknownElementsAreOfferedToTheCallback) {
  const std::string xml =
      "<Window><Default name=\"Slide\" value=\"height=&quot;300&quot;\"/><VerticalLayout>"
      "<Slide name=\"slide\" width=\"648\"><Label name=\"inside\"/></Slide>"
      "<Gadget name=\"gadget\"><Label name=\"lost\"/></Gadget>"
      "<Label name=\"after\"/>"
      "</VerticalLayout></Window>";
  RecordingCallback callback;
  const auto loaded = load(xml, {}, &callback);
  ASSERT_TRUE(loaded.ok) << loaded.error;
  // Only the two unknown element names are offered; Default, VerticalLayout and Label are built
  // without asking.
  EXPECT_EQ(callback.asked, (std::vector<std::string>{"Slide", "Gadget"}));
  CControlUI* slide = loaded.manager->FindControl("slide");
  ASSERT_NE(slide, nullptr);
  EXPECT_EQ(slide->GetFixedWidth(), 648);
  // The Default keyed by the element name "Slide" still applies, though the control built for it
  // is a CVerticalLayoutUI.
  EXPECT_EQ(slide->GetFixedHeight(), 300);
  EXPECT_NE(loaded.manager->FindControl("inside"), nullptr);
  EXPECT_EQ(loaded.manager->FindControl("gadget"), nullptr);
  // When no control is built for an element, its children are dropped with it, while later
  // siblings are built as usual.
  EXPECT_EQ(loaded.manager->FindControl("lost"), nullptr);
  EXPECT_NE(loaded.manager->FindControl("after"), nullptr);

  // Without a callback the unknown elements build nothing either.
  const auto plain = load(xml);
  ASSERT_TRUE(plain.ok) << plain.error;
  EXPECT_EQ(plain.manager->FindControl("slide"), nullptr);
  EXPECT_NE(plain.manager->FindControl("after"), nullptr);
}

// FindControl looks names up exactly across the whole tree and answers null for anything not
// found, including on a manager with no tree.
TEST(LayoutBuilder, FindControlAnswersNullForUnknownNames) {
  const auto loaded = load("<Window><VerticalLayout name=\"root\"><Label name=\"x\"/></VerticalLayout></Window>");
  ASSERT_TRUE(loaded.ok) << loaded.error;
  // The root is found by its own name, like any other control.
  EXPECT_EQ(loaded.manager->FindControl("root"), loaded.manager->GetRoot());
  EXPECT_EQ(loaded.manager->FindControl("install_closebtn"), nullptr);
  EXPECT_EQ(loaded.manager->FindControl("X"), nullptr);  // names are matched exactly
  // An empty name finds nothing.
  EXPECT_EQ(loaded.manager->FindControl(""), nullptr);

  // A manager that never loaded a layout has no root.
  CPaintManagerUI empty;
  EXPECT_EQ(empty.FindControl("x"), nullptr);
  EXPECT_EQ(empty.GetRoot(), nullptr);
}

// buildControlTree builds a tree without a manager, and findControl searches only the subtree
// below the control it is given.
TEST(LayoutBuilder, LanguageFileBuildsAFreeStandingTree) {
  auto skin = makeSkin({{"language/language_english.xml",
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VerticalLayout><VerticalLayout name=\"english\">"
                         "<VerticalLayout name=\"install_page\"><Label name=\"install_btn\" text=\"Install\"/>"
                         "<Label name=\"space_free\" text=\"Space available : %.1fGB\"/></VerticalLayout>"
                         "<VerticalLayout name=\"message_page\"><Label name=\"YesText\" text=\"Yes\"/>"
                         "<Label name=\"AppExistDesText\" text=\"{f 1}Kestrelio is running now. If you want to "
                         "re-install it\xEF\xBC\x8C please close it firstly!{/c}{/f}\"/>"
                         "</VerticalLayout></VerticalLayout></VerticalLayout>"}});
  ASSERT_TRUE(skin);
  std::string error;
  // The path is written with a backslash while the entry was stored with a slash; name
  // normalisation makes them meet.
  auto tree = buildControlTree(*skin, "language\\language_english.xml", nullptr, &error);
  ASSERT_TRUE(tree) << error;
  EXPECT_EQ(tree->GetParent(), nullptr);
  CControlUI* messages = findControl(tree.get(), "message_page");
  ASSERT_NE(messages, nullptr);
  EXPECT_EQ(findControl(messages, "YesText")->GetText(), "Yes");
  EXPECT_EQ(findControl(tree.get(), "install_btn")->GetText(), "Install");
  // The three-byte UTF-8 sequence in the text reaches the label unchanged.
  EXPECT_NE(findControl(tree.get(), "AppExistDesText")->GetText().find("\xEF\xBC\x8C"), std::string::npos);
  // install_btn lives in install_page, a sibling of message_page, so a search from message_page
  // misses it.
  EXPECT_EQ(findControl(messages, "install_btn"), nullptr);
  // A null starting control answers null.
  EXPECT_EQ(findControl(nullptr, "x"), nullptr);
}

}  // namespace
}  // namespace qm::ui
