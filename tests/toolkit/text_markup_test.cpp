/*
 * Checks parseMarkup, which turns text with brace tags into plain text plus styled runs, along
 * with plainText and parseMarkupColor. describe prints the runs so each parameterised case
 * compares as one string. Every case also checks that the runs tile the text from start to end
 * with no empty run. The cases cover nesting, closing tags that match nothing, unknown tags kept
 * as text, bad colour and font arguments, links numbered in order, and line and paragraph breaks.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "toolkit/TextMarkup.h"

namespace qm::ui {
namespace {

// Runs written as "[text|f1|c#ff0ab3cb|u|b|i|a0]", only the parts that are set.
std::string describe(const MarkedText& marked) {
  std::string out;
  for (const MarkupRun& run : marked.runs) {
    // run.start and run.end are byte offsets into marked.text, so multi-byte characters are cut
    // out whole only if the offsets fall on character boundaries.
    out += "[" + marked.text.substr(run.start, run.end - run.start);
    if (run.font >= 0) out += "|f" + std::to_string(run.font);
    if (run.color) {
      char hex[16];
      // The colour is printed as eight hex digits including alpha, so a six-digit colour in the
      // markup shows up with the ff alpha the parser adds.
      std::snprintf(hex, sizeof hex, "|c#%08x", *run.color);
      out += hex;
    }
    if (run.underline) out += "|u";
    if (run.bold) out += "|b";
    if (run.italic) out += "|i";
    if (run.link >= 0) out += "|a" + std::to_string(run.link);
    out += "]";
  }
  return out;
}

struct MarkupCase {
  const char* name;
  const char* markup;
  const char* runs;
};

class MarkupCases : public testing::TestWithParam<MarkupCase> {};

TEST_P(MarkupCases, ReadsIntoStyledRuns) {
  const MarkupCase& c = GetParam();
  const MarkedText marked = parseMarkup(c.markup);
  EXPECT_EQ(describe(marked), c.runs) << c.markup;
  // Runs cover the text in order with no gaps.
  std::size_t at = 0;
  for (const MarkupRun& run : marked.runs) {
    EXPECT_EQ(run.start, at);
    EXPECT_LT(run.start, run.end);
    at = run.end;
  }
  EXPECT_EQ(at, marked.text.size());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MarkupCases,
    testing::Values(
        MarkupCase{"plain", "Hello", "[Hello]"},
        MarkupCase{"empty", "", ""},
        MarkupCase{"font", "{f 1}Agreed{/f}", "[Agreed|f1]"},
        MarkupCase{"closingWithoutOpening", "{f 1}Are you sure?{/c}{/f}", "[Are you sure?|f1]"},
        MarkupCase{"closingBeforeAnything", "{/a}{/u}{/f}{/p}x", "[x]"},
        MarkupCase{"licenceLink",
                   "{f 1}{c #000000}I've read{/c}{/f} {f 1}{a}{u}{c #0ab3cb}Licence{/c}{/u}{/a}{/f}",
                   "[I've read|f1|c#ff000000][ ][Licence|f1|c#ff0ab3cb|u|a0]"},
        MarkupCase{"lineBreak", "one{n}{/n}two", "[one\ntwo]"},
        MarkupCase{"paragraphsOnLinesOfTheirOwn", "Title{p}Body{/p}{n}{/n}Next{p}{/p}",
                   "[Title\nBody\n\nNext\n]"},
        MarkupCase{"paragraphAtStartAddsNoBlankLine", "{p}Body{/p}", "[Body\n]"},
        MarkupCase{"colourOutsideLinkYieldsToLinkColour", "{c #112233}x{a}y{/a}z{/c}",
                   "[x|c#ff112233][y|a0][z|c#ff112233]"},
        MarkupCase{"eightDigitColourKeepsAlpha", "{c #80ff0000}x", "[x|c#80ff0000]"},
        MarkupCase{"badColourKeepsOuterColour", "{c #00ff00}a{c red}b{/c}c{/c}d",
                   "[abc|c#ff00ff00][d]"},
        MarkupCase{"nestedFonts", "{f 1}a{f 2}b{/f}c{/f}d", "[a|f1][b|f2][c|f1][d]"},
        MarkupCase{"badFontNumberKeepsFont", "{f 3}a{f x}b{/f}c{/f}", "[abc|f3]"},
        MarkupCase{"crossingTagsCloseIndependently", "{b}{u}a{/b}b{/u}c{i}d", "[a|u|b][b|u][c][d|i]"},
        MarkupCase{"twoLinks", "{a}one{/a} {a}two{/a}", "[one|a0][ ][two|a1]"},
        MarkupCase{"unknownTagKeptAsText", "{x 5}a{/x}", "[{x 5}a{/x}]"},
        MarkupCase{"loneBraces", "a{b", "[a{b]"},
        MarkupCase{"braceAtEnd", "a}{", "[a}{]"},
        MarkupCase{"multiByteText", "{f 1}مرحبا{/f} 中文", "[مرحبا|f1][ 中文]"}),
    [](const testing::TestParamInfo<MarkupCase>& info) { return std::string(info.param.name); });

TEST(Markup, LinkTargetsInTextOrder) {
  // A link's target is its argument with surrounding spaces trimmed, or empty when there is none,
  // and targets are indexed like run.link.
  const MarkedText marked = parseMarkup("{a}plain{/a} and {a  https://example.test/x }named{/a}");
  ASSERT_EQ(marked.linkTargets.size(), 2u);
  EXPECT_EQ(marked.linkTargets[0], "");
  EXPECT_EQ(marked.linkTargets[1], "https://example.test/x");
}

TEST(Markup, PlainTextKeepsBracesAndBreaks) {
  // plainText reads no tags: braces and newlines stay as they are, and one run spans the whole
  // text.
  const MarkedText marked = plainText("{f 1}a\nb");
  EXPECT_EQ(marked.text, "{f 1}a\nb");
  ASSERT_EQ(marked.runs.size(), 1u);
  EXPECT_EQ(marked.runs[0].end, marked.text.size());
}

TEST(Markup, Colours) {
  // Six hex digits, with or without '#', get alpha 0xFF, while eight digits keep the alpha given.
  // Other lengths, non-hex letters and a sign character are refused.
  EXPECT_EQ(parseMarkupColor("#0ab3cb"), 0xFF0AB3CBu);
  EXPECT_EQ(parseMarkupColor("0AB3CB"), 0xFF0AB3CBu);
  EXPECT_EQ(parseMarkupColor("#ff28bf74"), 0xFF28BF74u);
  for (const char* bad : {"", "#", "#12345", "#1234567", "#gg0000", "#+12345", "#123456789"}) {
    EXPECT_FALSE(parseMarkupColor(bad)) << bad;
  }
}

}  // namespace
}  // namespace qm::ui
