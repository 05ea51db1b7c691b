// The arithmetic of the slide show: which strip offsets a transition scrolls between, the
// offset of each of its steps, the names its step images are cached under, and which dot
// the timer selects next. The strip holds the pictures side by side with the first one
// repeated after the last, so the last slide scrolls forward into the first.
#pragma once

#include <optional>
#include <string>

namespace qm {

inline constexpr int kSlideSteps = 25;

// Slide indices run 1, 2, 0 in display order (three slides) or 1, 2 (two).
struct SlideTransition {
  int key;    // from * 10 + to
  int start;  // strip offsets in pixels
  int end;
};

// The transition from one slide to another; none for a slide to itself or an unknown
// pair.
std::optional<SlideTransition> slideTransition(int from, int to, int width, int count);

// Strip offset of step 1..25: the distance is divided into 25 equal whole-pixel steps
// first, so the last step may stop short of the end by the remainder.
int slideStepOffset(const SlideTransition& transition, int step);

// "kkss": the cached image of one step.
std::string slideStepImageName(int key, int step);

// The slide a dot shows: dot 1 -> 1, dot 2 -> 2, dot 3 -> 0; -1 for any other dot.
int slideForDot(int dot);

// The dot the timer selects after slideCurrent, with `dots` dots on the page.
int nextDotAfter(int slideCurrent, int dots);

// Where the first picture goes a second time in the strip, in multiples of the width.
int stripRepeatColumn(int count);

// Whether the product record's downloader id shows one picture that never advances.
bool isSingleSlideDownloader(int downloaderId);

}  // namespace qm
