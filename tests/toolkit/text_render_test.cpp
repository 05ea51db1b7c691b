/*
 * Checks drawText and measureText by drawing onto a cairo ARGB32 image surface and counting
 * pixels. Canvas paints the surface white and reads pixels back as 32-bit words; count matches a
 * colour within a per-channel tolerance, and inked counts pixels that are not white. styleOf gives
 * a Tahoma style at a pixel size, with markup on by default. The tests cover markup colours and
 * links, hover colour, alignment, right-to-left text, fit reporting and clipping, font sizes and
 * the font list, wrapping, observers reporting device coordinates, Arabic joining and missing
 * glyphs.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "toolkit/TextRenderer.h"

namespace qm::ui {
namespace {

// A white canvas to draw texts on and read pixels back from.
class Canvas {
 public:
  Canvas(int width, int height)
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), cr_(cairo_create(surface_)) {
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
  }
  ~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  cairo_t* cr() { return cr_; }
  UIColor pixel(int x, int y) {
    // Flushing makes any pending drawing visible in the surface data before it is read directly.
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    // ARGB32 pixels are native-endian 32-bit words with alpha in the top byte, so this read yields
    // 0xAARRGGBB, in the same layout as UIColor literals such as 0xFFFF0000. Rows are stride bytes
    // apart, which may exceed width * 4.
    return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
  }
  // Pixels inside `area` within `tolerance` per channel of `color`.
  int count(const UIRect& area, UIColor color, int tolerance = 40) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) n += near(pixel(x, y), color, tolerance);
    }
    return n;
  }
  // Pixels inside `area` that are not white.
  int inked(const UIRect& area) { return area_(area) - count(area, 0xFFFFFFFF, 8); }
  static bool near(UIColor a, UIColor b, int tolerance) {
    // Only red, green and blue are compared; alpha in the top byte is ignored.
    for (int shift : {16, 8, 0}) {
      if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance) return false;
    }
    return true;
  }

 private:
  static int area_(const UIRect& r) { return (r.right - r.left) * (r.bottom - r.top); }
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

TextStyle styleOf(int size, bool markup = true) {
  TextStyle style;
  style.font = FontInfo{"Tahoma", size, false, false, false};
  style.markup = markup;
  return style;
}

TEST(TextRender, MarkupColourIsDrawnAndBaseColourElsewhere) {
  Canvas canvas(300, 60);
  TextStyle style = styleOf(30);
  style.color = 0xFF00A000;
  const UIRect box{0, 0, 300, 60};
  // MMMM is red and WWWW takes the green base colour. The measured width of the unstyled string
  // locates the last 60 pixels of text, which must be green, and nothing from x = 200 onwards may
  // be red.
  drawText(canvas.cr(), box, "{c #ff0000}MMMM{/c}WWWW", style);
  const UIRect left{0, 0, 60, 60};
  const UIRect right{200, 0, 300, 60};
  EXPECT_GT(canvas.count(left, 0xFFFF0000), 60);
  EXPECT_EQ(canvas.count(left, 0xFF00A000), 0);
  const TextResult measured = measureText("MMMMWWWW", style, 0);
  ASSERT_GT(measured.extent.cx, 200);
  EXPECT_GT(canvas.count(UIRect{measured.extent.cx - 60, 0, measured.extent.cx, 60}, 0xFF00A000), 60);
  EXPECT_EQ(canvas.count(right, 0xFFFF0000), 0);
}

TEST(TextRender, LinkIsUnderlinedInItsColourAndReportsItsArea) {
  Canvas canvas(400, 40);
  TextStyle style = styleOf(16);
  const UIRect box{10, 5, 390, 35};
  const TextResult result =
      drawText(canvas.cr(), box, "{f 0}Read the {a}{u}{c #0ab3cb}Licence Agreement{/c}{/u}{/a}{/f}", style);
  ASSERT_EQ(result.links.size(), 1u);
  const UIRect link = result.links[0].area;
  EXPECT_GT(link.left, box.left + 30);  // after "Read the "
  EXPECT_LT(link.right, box.right);
  EXPECT_GE(link.top, box.top);
  EXPECT_LE(link.bottom, box.bottom);
  // An underline is a line across (nearly) the whole link in the link's colour; it may
  // fall between two pixel rows, so rows are taken in pairs.
  auto bluish = [&](int x, int y) {
    const UIColor p = canvas.pixel(x, y);
    return (p & 0xFF) > ((p >> 16) & 0xFF) + 60;
  };
  int longestRow = 0;
  for (int y = link.top; y + 1 < link.bottom; ++y) {
    int columns = 0;
    for (int x = link.left; x < link.right; ++x) columns += bluish(x, y) || bluish(x, y + 1);
    longestRow = std::max(longestRow, columns);
  }
  // At least 90% of the link's width must be covered by one bluish row pair, which is the
  // underline.
  EXPECT_GE(longestRow, (link.right - link.left) * 9 / 10);
  // Text outside the link has no underline.
  int plainLongest = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    plainLongest = std::max(plainLongest, canvas.inked(UIRect{box.left, y, link.left - 4, y + 1}));
  }
  // The area stops 4 pixels short of the link. Ordinary letters leave gaps, so no row there may be
  // inked across three quarters of that width.
  EXPECT_LT(plainLongest, (link.left - 4 - box.left) * 3 / 4);
}

TEST(TextRender, HoveredLinkTakesTheHoverColour) {
  TextStyle style = styleOf(24);
  style.linkColor = 0xFF28BF74;
  style.linkHoverColor = 0xFFE18407;
  const UIRect box{0, 0, 300, 40};
  // -1 means no link is hovered and 0 hovers the first link. The whole link switches colour, so
  // the other colour must be absent.
  for (int hover : {-1, 0}) {
    Canvas canvas(300, 40);
    style.hoverLink = hover;
    drawText(canvas.cr(), box, "{a}MMMM{/a}", style);
    const int linkInk = canvas.count(box, style.linkColor), hoverInk = canvas.count(box, style.linkHoverColor);
    if (hover < 0) {
      EXPECT_GT(linkInk, 50);
      EXPECT_EQ(hoverInk, 0);
    } else {
      EXPECT_GT(hoverInk, 50);
      EXPECT_EQ(linkInk, 0);
    }
  }
}

TEST(TextRender, AlignmentPlacesTheInk) {
  struct Case {
    HorizontalAlign align;
    VerticalAlign valign;
    UIRect inkedQuarter;  // the part of the 400 x 100 box that must hold ink
    UIRect emptyPart;
  };
  // The box is 400 x 100. For example, Right with Bottom needs ink in the bottom-right quarter
  // {300,50,400,100} and none in the left half.
  const Case cases[] = {
      {HorizontalAlign::Left, VerticalAlign::Top, {0, 0, 100, 50}, {200, 0, 400, 100}},
      {HorizontalAlign::Right, VerticalAlign::Bottom, {300, 50, 400, 100}, {0, 0, 200, 100}},
      {HorizontalAlign::Center, VerticalAlign::VCenter, {150, 25, 250, 75}, {0, 0, 100, 100}},
      {HorizontalAlign::Left, VerticalAlign::Bottom, {0, 50, 100, 100}, {0, 0, 400, 30}},
  };
  for (const Case& c : cases) {
    Canvas canvas(400, 100);
    TextStyle style = styleOf(20);
    style.format.align = c.align;
    style.format.valign = c.valign;
    drawText(canvas.cr(), UIRect{0, 0, 400, 100}, "MMMMMM", style);
    EXPECT_GT(canvas.inked(c.inkedQuarter), 30) << static_cast<int>(c.align) << static_cast<int>(c.valign);
    EXPECT_EQ(canvas.inked(c.emptyPart), 0) << static_cast<int>(c.align) << static_cast<int>(c.valign);
  }
}

TEST(TextRender, RightToLeftTextKeepsToTheRightWhenLeftAligned) {
  Canvas canvas(400, 40);
  // The style keeps the default left alignment, yet Arabic text lands at the right, so the left
  // 150 pixels stay blank.
  drawText(canvas.cr(), UIRect{0, 0, 400, 40}, "مرحبا بالعالم", styleOf(20));
  EXPECT_EQ(canvas.inked(UIRect{0, 0, 150, 40}), 0);
  EXPECT_GT(canvas.inked(UIRect{250, 0, 400, 40}), 30);
}

TEST(TextRender, FitsOnlyWhenNothingIsCutOrShortened) {
  const std::string longText = "The installation path you have selected is invalid. Please choose again!";
  struct Case {
    const char* name;
    TextFormat format;
    UIRect box;
    bool fits;
  };
  TextFormat wrap;
  wrap.singleLine = false;
  TextFormat ellipsis;
  ellipsis.endEllipsis = true;
  // fits is false whenever text is clipped, shortened with an ellipsis, or wrapped past the bottom
  // of the box. Even then, the two checks below require nothing to be drawn right of the box or
  // below it.
  const Case cases[] = {
      {"singleLineRoomy", {}, {0, 0, 1000, 30}, true},
      {"singleLineTooNarrow", {}, {0, 0, 200, 30}, false},
      {"singleLineTooLow", {}, {0, 0, 1000, 8}, false},
      {"ellipsisShortens", ellipsis, {0, 0, 200, 30}, false},
      {"ellipsisNotNeeded", ellipsis, {0, 0, 1000, 30}, true},
      {"wrapsIntoTallBox", wrap, {0, 0, 200, 200}, true},
      {"wrapsPastShortBox", wrap, {0, 0, 200, 40}, false},
  };
  for (const Case& c : cases) {
    Canvas canvas(1000, 200);
    TextStyle style = styleOf(14);
    style.format = c.format;
    const TextResult drawn = drawText(canvas.cr(), c.box, longText, style);
    EXPECT_EQ(drawn.fits, c.fits) << c.name;
    // Nothing is drawn outside the box.
    EXPECT_EQ(canvas.inked(UIRect{c.box.right, 0, 1000, 200}), 0) << c.name;
    EXPECT_EQ(canvas.inked(UIRect{0, c.box.bottom, c.box.right, 200}), 0) << c.name;
  }
}

TEST(TextRender, SizesAreCharacterHeightsInPixels) {
  const TextResult small = measureText("Hxg", styleOf(10), 0);
  const TextResult large = measureText("Hxg", styleOf(40), 0);
  // The size is taken as the character height in pixels, so the measured height lies between the
  // size and about one and a half times it.
  EXPECT_GE(small.extent.cy, 10);
  EXPECT_LE(small.extent.cy, 16);
  EXPECT_GE(large.extent.cy, 40);
  EXPECT_LE(large.extent.cy, 60);
  EXPECT_GT(large.extent.cx, 3 * small.extent.cx);
}

TEST(TextRender, FontMarkupUsesTheWindowList) {
  const std::vector<FontInfo> fonts{{"Tahoma", 12, false, false, false}, {"Tahoma", 36, true, false, false}};
  TextStyle style = styleOf(12);
  style.fonts = &fonts;
  // Font 0 in the list is 12 pixels and font 1 is 36 pixels bold, so the tall text must be about
  // three times as high, with 6 pixels of slack.
  const int plain = measureText("{f 0}Abc{/f}", style, 0).extent.cy;
  const int big = measureText("{f 1}Abc{/f}", style, 0).extent.cy;
  EXPECT_GE(big, 3 * plain - 6);
  // A number past the list keeps the control's font.
  EXPECT_EQ(measureText("{f 9}Abc{/f}", style, 0).extent.cy, plain);
}

TEST(TextRender, MeasureWrapsAtMaxWidth) {
  TextStyle style = styleOf(14);
  style.format.singleLine = false;
  const TextResult oneLine = measureText("word word word word word word", style, 0);
  // The width limit is half the unwrapped width, so the text needs at least two lines.
  const TextResult wrapped = measureText("word word word word word word", style, oneLine.extent.cx / 2);
  EXPECT_LE(wrapped.extent.cx, oneLine.extent.cx / 2);
  EXPECT_GE(wrapped.extent.cy, 2 * oneLine.extent.cy);
}

TEST(TextRender, ObserverHearsOfEveryTextInDeviceCoordinates) {
  struct Recorder : ITextObserver {
    std::vector<std::pair<UIRect, bool>> seen;
    void textDrawn(const UIRect& box, std::string_view, const TextResult& result) override {
      seen.emplace_back(box, result.fits);
    }
  } recorder;
  Canvas canvas(200, 100);
  // With the 50,20 translation, box {0,0,100,30} is reported as {50,20,150,50}, and {0,40,30,60}
  // as {50,60,80,80}. The second text is too long for its box, so it does not fit.
  cairo_translate(canvas.cr(), 50, 20);  // a container painting its child at an offset
  {
    ScopedTextObserver scope(&recorder);
    drawText(canvas.cr(), UIRect{0, 0, 100, 30}, "short", styleOf(12));
    drawText(canvas.cr(), UIRect{0, 40, 30, 60}, "far too long for its box", styleOf(12));
  }
  // The observer is only attached while the ScopedTextObserver lives, so this draw is not
  // recorded.
  drawText(canvas.cr(), UIRect{0, 0, 100, 30}, "not observed", styleOf(12));
  ASSERT_EQ(recorder.seen.size(), 2u);
  EXPECT_EQ(recorder.seen[0].first, (UIRect{50, 20, 150, 50}));
  EXPECT_TRUE(recorder.seen[0].second);
  EXPECT_EQ(recorder.seen[1].first, (UIRect{50, 60, 80, 80}));
  EXPECT_FALSE(recorder.seen[1].second);
}

TEST(TextRender, ArabicLettersAreJoined) {
  // Joined (medial) forms are narrower than the letter standing alone.
  const int alone = measureText("\u0628", styleOf(20), 0).extent.cx;
  // Four joined letters must be narrower than four separate ones, by at least 4 pixels.
  const int joined = measureText("\u0628\u0628\u0628\u0628", styleOf(20), 0).extent.cx;
  EXPECT_LT(joined, 4 * alone - 4);
}

TEST(TextRender, CountsCharactersNoFontDraws) {
  EXPECT_EQ(measureText("Plain text", styleOf(12), 0).missingGlyphs, 0);
  // A private-use character no installed font has.
  EXPECT_EQ(measureText("a\U000F0001b", styleOf(12), 0).missingGlyphs, 1);
}

}  // namespace
}  // namespace qm::ui
