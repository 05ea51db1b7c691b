// The slide show: transition offsets and step images, the dot cycle, and the pictures it
// composes from the shipped skin (captions drawn in, the strip repeating the first
// picture, each step image cached once).
#include <gtest/gtest.h>

#include <cstring>

#include "WizardFixture.h"
#include "toolkit/CButtonUI.h"
#include "windows/CSlideShow.h"
#include "windows/SlideTransitions.h"

namespace qm::test {
namespace {

// Each case gives a move between two slides on a strip of count pictures, each w wide, and the
// offsets it must run between. For example, 0 to 1 with three pictures runs from 1300 to 1950,
// while 2 to 1 runs from 650 to 0 with three pictures but from 650 to 1300 with two.
TEST(SlideTransitions, TableOfKeys) {
  struct Case {
    int from, to, count, start, end;
  };
  const int w = 650;
  for (const Case& c : {Case{0, 1, 3, 2 * w, 3 * w}, Case{0, 2, 3, 2 * w, w}, Case{1, 0, 3, 0, 2 * w},
                        Case{1, 2, 3, 0, w}, Case{2, 0, 3, w, 2 * w}, Case{2, 1, 3, w, 0},
                        Case{2, 1, 2, w, 2 * w}}) {
    auto t = slideTransition(c.from, c.to, w, c.count);
    ASSERT_TRUE(t) << c.from << "->" << c.to;
    EXPECT_EQ(t->start, c.start);
    EXPECT_EQ(t->end, c.end);
  }
  // Moving to the slide already shown gives no transition, and so does a start slide of 3 when
  // there are only three.
  for (int same : {0, 1, 2}) EXPECT_FALSE(slideTransition(same, same, w, 3));
  EXPECT_FALSE(slideTransition(3, 1, w, 3));
}

// The 25 steps share the distance evenly in whole pixels. For 1 to 2, 0 to 650 gives 26 per step,
// so step 1 is at 26 and step 25 at 650. Backwards, 2 to 1 starts at 624, and 1 to 0 covers 1300,
// so it moves 52 per step.
TEST(SlideTransitions, StepsAreWholeEqualPixelsWithTheRemainderLeftOut) {
  auto forward = *slideTransition(1, 2, 650, 3);
  EXPECT_EQ(slideStepOffset(forward, 1), 26);
  EXPECT_EQ(slideStepOffset(forward, 25), 650);
  auto back = *slideTransition(2, 1, 650, 3);
  EXPECT_EQ(slideStepOffset(back, 1), 624);
  EXPECT_EQ(slideStepOffset(back, 25), 0);
  auto wide = *slideTransition(1, 0, 650, 3);
  EXPECT_EQ(slideStepOffset(wide, 1), 52);
  // 101 pixels in 25 steps: 4 each, one pixel short at the end.
  EXPECT_EQ(slideStepOffset(SlideTransition{12, 0, 101}, 25), 100);
  // The step image's name is the two-digit transition key followed by the two-digit step number,
  // so key 1 at step 1 gives "0101".
  EXPECT_EQ(slideStepImageName(1, 1), "0101");
  EXPECT_EQ(slideStepImageName(21, 25), "2125");
}

// Dots count from 1 and wrap after the last one. Dot 0 (none yet) goes to 1, and with a single dot
// the cycle stays on 1.
TEST(SlideTransitions, TimerCyclesThroughTheDots) {
  EXPECT_EQ(nextDotAfter(1, 3), 2);
  EXPECT_EQ(nextDotAfter(2, 3), 3);
  EXPECT_EQ(nextDotAfter(0, 3), 1);
  EXPECT_EQ(nextDotAfter(2, 2), 1);
  EXPECT_EQ(nextDotAfter(1, 1), 1);
  // Dot 3 maps back to slide 0.
  EXPECT_EQ(slideForDot(3), 0);
  // Only the ids 105 to 108 count; the neighbour 104 and an unrelated 32 do not.
  for (int id : {105, 106, 107, 108}) EXPECT_TRUE(isSingleSlideDownloader(id));
  EXPECT_FALSE(isSingleSlideDownloader(104));
  EXPECT_FALSE(isSingleSlideDownloader(32));
}

// Later "{n}" marks stay in the text literally, and text without a mark is returned unchanged.
TEST(SlideCaption, OnlyTheFirstBreakMarkBreaksTheLine) {
  EXPECT_EQ(slideCaptionText("One.{n}Two.{n}Three."), "One.\nTwo.{n}Three.");
  EXPECT_EQ(slideCaptionText("Plain"), "Plain");
}

// Each test gets a freshly opened fixture. make builds a show of count pictures, 650 by 300, on
// the skin's "image_play" control, with software id 301 unless another is given.
class SlideShowOnSkin : public ::testing::Test {
 protected:
  void SetUp() override { f.open(); }
  CSlideShow make(int count, int softwareId = 301) {
    return CSlideShow({count, 650, 300, softwareId}, *f.find("image_play"), f.layout, *f.skin, true);
  }
  WizardFixture f;
};

// start composes the pictures. "Merge" is the strip of all the pictures plus a copy of the first,
// so three pictures give 4 × 650 = 2600 pixels.
TEST_F(SlideShowOnSkin, StripRepeatsTheFirstPictureAndCaptionsComeFromTheLanguage) {
  CSlideShow show = make(3);
  show.start();
  EXPECT_EQ(show.pictureCount(), 3);
  ASSERT_EQ(show.captions().size(), 3u);
  EXPECT_EQ(show.captions()[0], f.text("anima_text_1"));
  ASSERT_NE(f.layout.GetRegisteredImage("FirstFrame"), nullptr);
  ASSERT_NE(f.layout.GetRegisteredImage("Merge"), nullptr);
  EXPECT_EQ(cairo_image_surface_get_width(f.layout.GetRegisteredImage("Merge")), 4 * 650);

  // Key 10 scrolls from 0 to 2w: its last step shows the third picture; key 1 ends in the
  // repeated first picture at 3w, which equals "FirstFrame" pixel for pixel.
  ASSERT_TRUE(show.slideTo(0, 1));
  // step returns false once the last step has been shown, so this loop runs the transition to its
  // end.
  while (show.step()) {
  }
  cairo_surface_t* last = f.layout.GetRegisteredImage("0125");
  cairo_surface_t* first = f.layout.GetRegisteredImage("FirstFrame");
  ASSERT_NE(last, nullptr);
  // Flushing makes cairo finish pending drawing before the raw bytes are read.
  cairo_surface_flush(last);
  cairo_surface_flush(first);
  const int stride = cairo_image_surface_get_stride(first);
  // stride × 300 covers every row of the 300-pixel-high picture.
  EXPECT_EQ(0, std::memcmp(cairo_image_surface_get_data(last), cairo_image_surface_get_data(first),
                           static_cast<size_t>(stride) * 300));
  // The control's background ends up set to the last step's image name.
  EXPECT_EQ(f.find("image_play")->GetBkImage().file, "0125");
}

// slideTo(1, 2) shows the first step itself, hence the count starts at 1, and 24 further steps
// make 25.
TEST_F(SlideShowOnSkin, StepImagesAreComposedOnceAndReused) {
  CSlideShow show = make(3);
  show.start();
  ASSERT_TRUE(show.slideTo(1, 2));
  int steps = 1;
  while (show.step()) ++steps;
  EXPECT_EQ(steps, 25);
  cairo_surface_t* first = f.layout.GetRegisteredImage("1201");
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(show.slideTo(1, 2));
  while (show.step()) {
  }
  // Running the same transition again finds the registered "1201" and reuses the same surface
  // instead of composing it again.
  EXPECT_EQ(f.layout.GetRegisteredImage("1201"), first);
}

// With the same slide there is no transition, so step has nothing to advance. A one-picture show
// refuses any move.
TEST_F(SlideShowOnSkin, NoTransitionForTheSameSlideOrASingleSlide) {
  CSlideShow show = make(3);
  show.start();
  EXPECT_FALSE(show.slideTo(1, 1));
  EXPECT_FALSE(show.step());
  CSlideShow single = make(1);
  single.start();
  EXPECT_FALSE(single.slideTo(1, 2));
}

TEST_F(SlideShowOnSkin, CaptionColourFollowsTheSoftwareId) {
  // The caption box starts at x 30, y 40; the brightest pixel drawn there is the text's.
  auto brightestCaptionPixel = [&](int softwareId, bool* sawDark) {
    CSlideShow show = make(3, softwareId);
    show.start();
    cairo_surface_t* frame = f.layout.GetRegisteredImage("FirstFrame");
    cairo_surface_flush(frame);
    const unsigned char* data = cairo_image_surface_get_data(frame);
    const int stride = cairo_image_surface_get_stride(frame);
    int white = 0;
    *sawDark = false;
    // The scan covers rows 40 to 79 and columns 30 to 619 of the first frame.
    for (int y = 40; y < 80; ++y) {
      for (int x = 30; x < 620; ++x) {
        uint32_t p;
        // Each pixel is 4 bytes. Masking with 0xFFFFFF drops the top byte and compares only the
        // colour channels.
        std::memcpy(&p, data + y * stride + x * 4, 4);
        if ((p & 0xFFFFFF) == 0xFFFFFF) ++white;
        if ((p & 0xFFFFFF) == 0x4A4A4A) *sawDark = true;
      }
    }
    return white;
  };
  bool darkForTen = false, darkForOthers = false;
  const int whiteForTen = brightestCaptionPixel(10, &darkForTen);
  const int whiteForOthers = brightestCaptionPixel(301, &darkForOthers);
  // Software id 10 draws more pure white pixels and none of the 0x4A4A4A value, which the other
  // id's caption does contain.
  EXPECT_GT(whiteForTen, whiteForOthers);
  EXPECT_TRUE(darkForOthers);
  EXPECT_FALSE(darkForTen);
}

// Metric 0 is the picture count, 1 the width and 2 the height, and an unlisted index such as 7
// gives 0. The window's software id is the 301 that make uses by default.
TEST(SlideShowInWindow, MetricsForTheShow) {
  WizardFixture f;
  InstallUIMainWnd& window = f.open();
  EXPECT_EQ(window.getSlideMetric(0), 3);
  EXPECT_EQ(window.getSlideMetric(1), 650);
  EXPECT_EQ(window.getSlideMetric(2), 300);
  EXPECT_EQ(window.getSlideMetric(7), 0);
  EXPECT_EQ(window.getSoftwareId(), 301);
}

}  // namespace
}  // namespace qm::test
