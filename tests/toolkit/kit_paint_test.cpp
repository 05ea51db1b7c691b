// Painting with no display: image descriptors (part of a strip, nine-slice corners,
// hole, mask, fade, tiling), state images, the progress fill, backgrounds and borders,
// at chosen pixels.
#include <gtest/gtest.h>

#include <cstdint>

#include "KitFixture.h"
#include "toolkit/CButtonUI.h"
#include "toolkit/CProgressUI.h"

namespace qm::ui {
namespace {

constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kGray = 0xFF808080,
                        kWhite = 0xFFFFFFFF, kMagenta = 0xFFFF00FF;

// 30 x 30: red 10-pixel corners, green edges, blue centre.
std::string ninePng() {
  return test::makePng(30, 30, [](cairo_t* cr) {
    cairo_set_source_rgb(cr, 0, 1, 0);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 1, 0, 0);
    for (int x : {0, 20}) {
      for (int y : {0, 20}) cairo_rectangle(cr, x, y, 10, 10);
    }
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, 10, 10, 10, 10);
    cairo_fill(cr);
  });
}

TEST(KitPaint, NineSliceKeepsCornersAndHoleLeavesTheCentre) {
  test::KitWindow window({{"main.xml",
                           "<Window><VerticalLayout bkcolor=\"#FFFFFFFF\">"
                           "<Control height=\"60\" bkimage=\"file='nine.png' corner='10,10,10,10'\"/>"
                           "<Control height=\"60\" bkimage=\"file='nine.png' corner='10,10,10,10' hole='true'\"/>"
                           "<Control height=\"60\" bkimage=\"nine.png\"/>"
                           "</VerticalLayout></Window>"},
                          {"nine.png", ninePng()}},
                         {100, 180});
  window.paint();
  window.save("kit-nine-slice.png");
  // Corners stay 10 x 10 in a 100 x 60 control, edges and centre stretch.
  EXPECT_EQ(window.pixel(9, 9), kRed);
  EXPECT_EQ(window.pixel(90, 50), kRed);
  EXPECT_EQ(window.pixel(11, 5), kGreen);
  EXPECT_EQ(window.pixel(89, 5), kGreen);
  EXPECT_EQ(window.pixel(5, 49), kGreen);
  EXPECT_EQ(window.pixel(50, 30), kBlue);
  EXPECT_EQ(window.pixel(11, 11), kBlue);
  // With a hole the centre shows what lies below.
  EXPECT_EQ(window.pixel(50, 90), kWhite);
  EXPECT_EQ(window.pixel(5, 65), kRed);
  // Without corners the whole picture stretches: its corner covers a third.
  EXPECT_EQ(window.pixel(30, 125), kRed);
}

TEST(KitPaint, SourceDestMaskFadeAndTiling) {
  const std::string strip = test::bandsPng({kRed, kMagenta, kBlue}, 10, 10);
  test::KitWindow window(
      {{"main.xml",
        "<Window><VerticalLayout bkcolor=\"#FFFFFFFF\">"
        "<Control height=\"10\" bkimage=\"file='strip.png' source='20,0,30,10' dest='5,0,15,10'\"/>"
        "<Control height=\"10\" bkimage=\"file='strip.png' mask='#FFFF00FF'\"/>"
        "<Control height=\"10\" bkimage=\"file='strip.png' source='0,0,10,10' fade='128'\"/>"
        "<Control height=\"10\" bkimage=\"file='two.png' xtiled='true'\"/>"
        "<Control height=\"10\" bkimage=\"file='missing.png'\"/>"
        "</VerticalLayout></Window>"},
       {"strip.png", strip},
       {"two.png", test::bandsPng({kRed, kBlue}, 5, 10)}},
      {60, 50});
  window.paint();
  // dest places the blue cell at 5..15 only.
  EXPECT_EQ(window.pixel(4, 5), kWhite);
  EXPECT_EQ(window.pixel(10, 5), kBlue);
  EXPECT_EQ(window.pixel(16, 5), kWhite);
  // The mask colour is cut out (strip stretched to 60: magenta at 20..40).
  EXPECT_EQ(window.pixel(5, 15), kRed);
  EXPECT_EQ(window.pixel(30, 15), kWhite);
  // fade 128 over white: half red.
  const std::uint32_t faded = window.pixel(30, 25);
  EXPECT_EQ(faded >> 16 & 0xFF, 0xFFu);
  EXPECT_NEAR(static_cast<int>(faded >> 8 & 0xFF), 127, 2);
  // Tiled: the 10-pixel picture repeats rather than stretching to 60.
  EXPECT_EQ(window.pixel(12, 35), kRed);
  EXPECT_EQ(window.pixel(17, 35), kBlue);
  EXPECT_EQ(window.pixel(52, 35), kRed);
  // A missing picture draws nothing and is reported.
  EXPECT_EQ(window.pixel(30, 45), kWhite);
  EXPECT_EQ(window.manager().GetMissingImages(), (std::set<std::string>{"missing.png"}));
}

TEST(KitPaint, DeclaredImageMaskAppliesAndRuntimeImagesWin) {
  test::KitWindow window({{"main.xml",
                           "<Window><Image name=\"strip.png\" mask=\"#FFFF00FF\"/>"
                           "<VerticalLayout bkcolor=\"#FFFFFFFF\">"
                           "<Control name=\"a\" height=\"10\" bkimage=\"strip.png\"/>"
                           "<Control name=\"b\" height=\"10\" bkimage=\"slide.png\"/>"
                           "</VerticalLayout></Window>"},
                          {"strip.png", test::bandsPng({kRed, kMagenta, kBlue}, 10, 10)}},
                         {30, 20});
  window.paint();
  EXPECT_EQ(window.pixel(15, 5), kWhite);
  EXPECT_EQ(window.pixel(15, 15), kWhite);

  cairo_surface_t* slide = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
  cairo_t* cr = cairo_create(slide);
  cairo_set_source_rgb(cr, 0, 1, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  window.manager().AddImage("slide.png", slide);
  cairo_surface_destroy(slide);  // the manager keeps its own reference
  window.paint();
  EXPECT_EQ(window.pixel(15, 15), kGreen);
  window.manager().RemoveImage("slide.png");
  window.paint();
  EXPECT_EQ(window.pixel(15, 15), kWhite);
}

TEST(KitPaint, ButtonShowsTheImageOfItsState) {
  const std::string states = test::bandsPng({kRed, kGreen, kBlue, kGray}, 20, 20);
  test::KitWindow window(
      {{"main.xml",
        "<Window><VerticalLayout><Button name=\"b\" width=\"20\" height=\"20\" "
        "normalimage=\"file='states.png' source='0,0,20,20'\" hotimage=\"file='states.png' source='20,0,40,20'\" "
        "pushedimage=\"file='states.png' source='40,0,60,20'\" "
        "disabledimage=\"file='states.png' source='60,0,80,20'\"/></VerticalLayout></Window>"},
       {"states.png", states}},
      {40, 40});
  window.paint();
  EXPECT_EQ(window.pixel(10, 10), kRed);
  window.manager().OnMouseMove(10, 10);
  window.paint();
  EXPECT_EQ(window.pixel(10, 10), kGreen);
  // Every pixel of the cell, none of the neighbouring cell bleeding in at the edges.
  EXPECT_EQ(window.pixel(0, 0), kGreen);
  EXPECT_EQ(window.pixel(19, 19), kGreen);
  window.manager().OnButtonDown(10, 10, 1);
  window.paint();
  EXPECT_EQ(window.pixel(10, 10), kBlue);
  window.manager().OnMouseMove(30, 30);  // dragged off: no longer pushed
  window.paint();
  EXPECT_EQ(window.pixel(10, 10), kRed);
  window.manager().OnButtonUp(30, 30, 1);
  window.find<CButtonUI>("b")->SetEnabled(false);
  window.paint();
  EXPECT_EQ(window.pixel(10, 10), kGray);
}

TEST(KitPaint, ProgressFillStretchedOrCut) {
  const std::string fore = test::bandsPng({kRed, kBlue}, 50, 4);
  test::KitWindow window({{"main.xml",
                           "<Window><VerticalLayout bkcolor=\"#FFFFFFFF\">"
                           "<Progress name=\"stretch\" height=\"4\" foreimage=\"fore.png\" value=\"40\"/>"
                           "<Progress name=\"cut\" height=\"4\" foreimage=\"fore.png\" isstretchfore=\"false\" "
                           "value=\"40\"/>"
                           "<Progress name=\"over\" height=\"4\" foreimage=\"fore.png\" value=\"250\"/>"
                           "</VerticalLayout></Window>"},
                          {"fore.png", fore}},
                         {100, 12});
  window.paint();
  window.save("kit-progress.png");
  // 40 of 0..100 fills 40 pixels: the whole picture squeezed, or its first 40 pixels.
  EXPECT_EQ(window.pixel(10, 1), kRed);
  EXPECT_EQ(window.pixel(30, 1), kBlue);
  EXPECT_EQ(window.pixel(41, 1), kWhite);
  EXPECT_EQ(window.pixel(30, 5), kRed);
  EXPECT_EQ(window.pixel(39, 5), kRed);
  EXPECT_EQ(window.pixel(41, 5), kWhite);
  // A value past the range fills the bar and no further.
  EXPECT_EQ(window.pixel(99, 9), kBlue);
}

TEST(KitPaint, GradientBorderAndRoundedCorners) {
  test::KitWindow window({{"main.xml",
                           "<Window><VerticalLayout>"
                           "<Control height=\"40\" bkcolor=\"#FFFF0000\" bkcolor2=\"#FF0000FF\"/>"
                           "<Control height=\"20\" bkcolor=\"#FFFFFFFF\" bordersize=\"1,0,3,0\" "
                           "bordercolor=\"#00ff00\"/>"
                           "<Control height=\"20\" bkcolor=\"#FFFFFFFF\" borderround=\"10,10\"/>"
                           "<Control height=\"10\" bkcolor=\"#00FFFFFF\"/>"
                           "</VerticalLayout></Window>"}},
                         {50, 90});
  window.paint();
  EXPECT_GT(window.pixel(25, 1) >> 16 & 0xFF, 0xF0u);  // red at the top
  EXPECT_GT(window.pixel(25, 38) & 0xFF, 0xF0u);       // blue at the bottom
  // Border colours written with six digits still show; widths per side.
  EXPECT_EQ(window.pixel(0, 50), kGreen);
  EXPECT_EQ(window.pixel(1, 50), kWhite);
  EXPECT_EQ(window.pixel(47, 50), kGreen);
  EXPECT_EQ(window.pixel(46, 50), kWhite);
  // The round corner is cut; its middle is not.
  EXPECT_EQ(window.pixel(0, 60) >> 24, 0u);
  EXPECT_EQ(window.pixel(25, 70), kWhite);
  // A fill with alpha 0 fills nothing.
  EXPECT_EQ(window.pixel(25, 85), 0u);
}

}  // namespace
}  // namespace qm::ui
