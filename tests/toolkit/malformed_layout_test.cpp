/*
 * Checks that building a window layout from a skin package fails with a readable message for each
 * kind of bad input, and that a failed load leaves the earlier window as it was. The helper
 * buildError packs entries into a skin with makeSkin, runs buildWindowDocument on main.xml and
 * returns either the error text or an empty string. The table-driven test covers broken XML,
 * missing documents, include cycles, bad counts and size limits. Other tests build deep nesting
 * through includes, tighten LayoutLimits, and check that CPaintManagerUI::loadLayout and
 * buildControlTree report the same errors.
 */
#include <gtest/gtest.h>

#include "ZipFixture.h"
#include "toolkit/CContainerUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/DialogBuilder.h"

namespace qm::ui {
namespace {

using test::makeSkin;
using test::ZipEntry;

// Builds main.xml from `entries` and answers the error text ("" when it built).
std::string buildError(const std::vector<ZipEntry>& entries, const LayoutLimits& limits = {}) {
  auto skin = makeSkin(entries);
  // A skin that fails to open is reported as the text "no skin", so a broken fixture shows up as a
  // failed expectation and not as a dereference of null.
  if (!skin) return "no skin";
  WindowDocument document;
  std::string error;
  // The result and the outputs must agree: a success must leave a root in the document, and a
  // failure must fill in the error text.
  if (buildWindowDocument(*skin, "main.xml", document, nullptr, &error, limits)) {
    EXPECT_NE(document.root, nullptr);
    return "";
  }
  EXPECT_FALSE(error.empty());
  return error;
}

// Each case only needs its phrase to appear somewhere in the message. "MAIN.xml" shows that names
// are matched without regard to case, while the chain keeps the spelling of the include.
// 2000000000 fits in an int but is over the cap, while 99999999999 does not fit and is treated
// like "two". Nested counts of 1000 x 1000 give a million labels, far past 20000 controls. Three
// levels of 1000 that build no control at all are refused by an element count instead.
TEST(MalformedLayout, EachFaultGivesAClearError) {
  const struct {
    const char* what;
    std::vector<ZipEntry> entries;
    const char* expected;
  } cases[] = {
      {"broken XML", {{"main.xml", "<Window><VerticalLayout></Window>"}}, "not well-formed XML"},
      {"not XML at all", {{"main.xml", "\x89PNG\r\n"}}, "not well-formed XML"},
      {"empty document", {{"main.xml", ""}}, "not well-formed XML"},
      {"missing document", {{"other.xml", "<Label/>"}}, "'main.xml' cannot be read"},
      {"include of a missing file",
       {{"main.xml", "<Window><VerticalLayout><Include source=\"gone.xml\"/></VerticalLayout></Window>"}},
       "'gone.xml' cannot be read"},
      {"include without a source",
       {{"main.xml", "<Window><VerticalLayout><Include count=\"2\"/></VerticalLayout></Window>"}},
       "Include without a source"},
      {"document including itself",
       {{"main.xml", "<Window><VerticalLayout><Include source=\"MAIN.xml\"/></VerticalLayout></Window>"}},
       "include cycle: main.xml -> MAIN.xml"},
      {"include cycle through two documents",
       {{"main.xml", "<Window><VerticalLayout><Include source=\"a.xml\"/></VerticalLayout></Window>"},
        {"a.xml", "<VerticalLayout><Include source=\"b.xml\"/></VerticalLayout>"},
        {"b.xml", "<HorizontalLayout><Include source=\"a.xml\"/></HorizontalLayout>"}},
       "include cycle: main.xml -> a.xml -> b.xml -> a.xml"},
      {"absurd count",
       {{"main.xml", "<Window><VerticalLayout><Include source=\"a.xml\" count=\"2000000000\"/></VerticalLayout></Window>"},
        {"a.xml", "<Label/>"}},
       "at most 1000"},
      {"count out of the integer range",
       {{"main.xml", "<Window><VerticalLayout><Include source=\"a.xml\" count=\"99999999999\"/></VerticalLayout></Window>"},
        {"a.xml", "<Label/>"}},
       "not a number"},
      {"count that is no number",
       {{"main.xml", "<Window><VerticalLayout><Include source=\"a.xml\" count=\"two\"/></VerticalLayout></Window>"},
        {"a.xml", "<Label/>"}},
       "not a number"},
      {"copies multiplying through nested includes",
       {{"main.xml", "<Window><VerticalLayout><Include source=\"a.xml\" count=\"1000\"/></VerticalLayout></Window>"},
        {"a.xml", "<VerticalLayout><Include source=\"b.xml\" count=\"1000\"/></VerticalLayout>"},
        {"b.xml", "<Label/>"}},
       "more than 20000 controls"},
      {"copies of a document that builds nothing",
       {{"main.xml", "<Window><VerticalLayout><Include source=\"a.xml\" count=\"1000\"/></VerticalLayout></Window>"},
        {"a.xml", "<Include source=\"b.xml\" count=\"1000\"/>"},
        {"b.xml", "<Include source=\"c.xml\" count=\"1000\"/>"},
        {"c.xml", "<Nothing/>"}},
       "elements"},
      {"includes nested too deep",
       [&] {
         // main.xml includes d1 and each dN includes dN+1, up to d20, whose d21 does not exist.
         // The depth limit of 16 must therefore fire before that missing file is read; otherwise
         // the message would be "cannot be read".
         std::vector<ZipEntry> entries{{"main.xml", "<Window><VerticalLayout><Include source=\"d1.xml\"/></VerticalLayout></Window>"}};
         for (int i = 1; i <= 20; ++i) {
           entries.push_back({"d" + std::to_string(i) + ".xml",
                              "<VerticalLayout><Include source=\"d" + std::to_string(i + 1) + ".xml\"/></VerticalLayout>"});
         }
         return entries;
       }(),
       "includes nested deeper than 16"},
      {"window with no control", {{"main.xml", "<Window size=\"10,10\"><Font name=\"Tahoma\"/></Window>"}},
       "builds no control"},
  };
  // SCOPED_TRACE adds the case name to every failure raised inside this iteration.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string error = buildError(c.entries);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

TEST(MalformedLayout, VeryDeepNestingIsRefused) {
  // One document cannot hold it (the XML reader bounds its depth), so depth is piled
  // up through includes, each adding 60 levels.
  auto levels = [](const std::string& inner) {
    std::string xml;
    for (int i = 0; i < 60; ++i) xml += "<VerticalLayout>";
    xml += inner;
    for (int i = 0; i < 60; ++i) xml += "</VerticalLayout>";
    return xml;
  };
  // main.xml and p1 to p5 each contribute 60 levels before p6's label, 360 in all. main.xml with
  // p1 to p3 already reaches 240, past the 200 limit.
  std::vector<ZipEntry> entries{{"main.xml", "<Window>" + levels("<Include source=\"p1.xml\"/>") + "</Window>"}};
  for (int i = 1; i <= 5; ++i) {
    entries.push_back({"p" + std::to_string(i) + ".xml", levels("<Include source=\"p" + std::to_string(i + 1) + ".xml\"/>")});
  }
  entries.push_back({"p6.xml", "<Label name=\"bottom\"/>"});
  EXPECT_NE(buildError(entries).find("nested deeper than 200"), std::string::npos);

  // A single over-deep document is the XML reader's error.
  std::string single = "<Window>";
  for (int i = 0; i < 5000; ++i) single += "<VerticalLayout>";
  EXPECT_NE(buildError({{"main.xml", single}}).find("not well-formed"), std::string::npos);
}

// The Window element is not counted as a control. "four" is one VerticalLayout and three Labels,
// which is over 3. "three" is one VerticalLayout and two Labels, so exactly reaching the limit is
// allowed.
TEST(MalformedLayout, LimitsCanBeTightened) {
  LayoutLimits tight;
  tight.maxControls = 3;
  const std::vector<ZipEntry> four{{"main.xml", "<Window><VerticalLayout><Label/><Label/><Label/></VerticalLayout></Window>"}};
  EXPECT_NE(buildError(four, tight).find("more than 3 controls"), std::string::npos);
  const std::vector<ZipEntry> three{{"main.xml", "<Window><VerticalLayout><Label/><Label/></VerticalLayout></Window>"}};
  EXPECT_EQ(buildError(three, tight), "");
}

// Cycle detection follows only the current chain of includes, not every document seen so far.
// a.xml appears twice side by side and includes b.xml twice each time, giving 2 x 2 = 4 labels and
// no error.
TEST(MalformedLayout, SameDocumentIncludedTwiceSideBySideIsNoCycle) {
  EXPECT_EQ(buildError({{"main.xml",
                         "<Window><VerticalLayout><Include source=\"a.xml\"/><Include source=\"a.xml\"/>"
                         "</VerticalLayout></Window>"},
                        {"a.xml", "<HorizontalLayout><Include source=\"b.xml\" count=\"2\"/></HorizontalLayout>"},
                        {"b.xml", "<Label/>"}}),
            "");
}

// A negative count is accepted and makes no copies, so loading succeeds and the root container
// ends up with no children.
TEST(MalformedLayout, NegativeCountBuildsNothing) {
  auto skin = makeSkin({{"main.xml",
                         "<Window><VerticalLayout name=\"root\"><Include source=\"a.xml\" count=\"-3\"/>"
                         "</VerticalLayout></Window>"},
                        {"a.xml", "<Label/>"}});
  ASSERT_TRUE(skin);
  CPaintManagerUI manager;
  std::string error;
  ASSERT_TRUE(manager.loadLayout(*skin, "main.xml", nullptr, &error)) << error;
  EXPECT_EQ(manager.GetRoot()->AsContainer()->GetCount(), 0);
}

// bad.xml fails only at its missing include, after its own size and Font. The manager must still
// hold the same button pointer, the 500 x 190 size and the single Tahoma font, so nothing from
// bad.xml may be applied before its build succeeds.
TEST(MalformedLayout, AFailedLoadKeepsThePreviousWindow) {
  auto skin = makeSkin({{"good.xml", "<Window size=\"500,190\"><Font name=\"Tahoma\" size=\"12\"/>"
                                     "<VerticalLayout><Button name=\"btn_yes\"/></VerticalLayout></Window>"},
                        {"bad.xml", "<Window size=\"1,1\"><Font name=\"Other\"/><VerticalLayout>"
                                    "<Include source=\"nowhere.xml\"/></VerticalLayout></Window>"}});
  ASSERT_TRUE(skin);
  CPaintManagerUI manager;
  std::string error;
  ASSERT_TRUE(manager.loadLayout(*skin, "good.xml", nullptr, &error)) << error;
  CControlUI* yes = manager.FindControl("btn_yes");
  ASSERT_NE(yes, nullptr);

  EXPECT_FALSE(manager.loadLayout(*skin, "bad.xml", nullptr, &error));
  EXPECT_NE(error.find("nowhere.xml"), std::string::npos) << error;
  EXPECT_EQ(manager.FindControl("btn_yes"), yes);
  EXPECT_EQ(manager.GetWindowAttributes().size, (UISize{500, 190}));
  ASSERT_EQ(manager.GetFontCount(), 1);
  EXPECT_EQ(manager.GetFont(0)->name, "Tahoma");
}

TEST(MalformedLayout, FreeStandingBuildReportsTheSameErrors) {
  // The entry is stored with a forward slash and asked for with a backslash. The unclosed Label
  // makes the first build fail as XML, and the Italian file is absent from the package.
  auto skin = makeSkin({{"language/language_german.xml", "<VerticalLayout><Label name=\"x\">"}});
  ASSERT_TRUE(skin);
  std::string error;
  EXPECT_EQ(buildControlTree(*skin, "language\\language_german.xml", nullptr, &error), nullptr);
  EXPECT_NE(error.find("not well-formed"), std::string::npos) << error;
  EXPECT_EQ(buildControlTree(*skin, "language\\language_italiano.xml", nullptr, &error), nullptr);
  EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

}  // namespace
}  // namespace qm::ui
