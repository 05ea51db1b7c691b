/*
 * Turns a pair of slides into the strip offsets a transition scrolls between and splits that
 * scroll into 25 whole-pixel steps, names each step's cached image, and maps dots to slides and to
 * the timer's next dot.
 */
#include "windows/SlideTransitions.h"

#include <cstdio>

namespace qm {

std::optional<SlideTransition> slideTransition(int from, int to, int width, int count) {
  // Two digits per pair, with slide 0 giving a one-digit key: 2 to 1 is 21, 0 to 1 is 1.
  const int key = from * 10 + to;
  const int w = width;
  switch (key) {
    case 1: return SlideTransition{key, 2 * w, 3 * w};
    case 2: return SlideTransition{key, 2 * w, w};
    case 10: return SlideTransition{key, 0, 2 * w};
    case 12: return SlideTransition{key, 0, w};
    case 20: return SlideTransition{key, w, 2 * w};
    // With two slides the first picture repeats at 2w, so slide 2 scrolls forward to it; with
    // three it scrolls back to 0.
    case 21: return SlideTransition{key, w, count == 2 ? 2 * w : 0};
    default: return std::nullopt;
  }
}

int slideStepOffset(const SlideTransition& transition, int step) {
  const int start = transition.start;
  const int end = transition.end;
  // Example: width 310, 0 to 620 moves 24 px per step, so step 25 stops at 600.
  if (start < end) return start + ((end - start) / kSlideSteps) * step;
  return start - ((start - end) / kSlideSteps) * step;
}

std::string slideStepImageName(int key, int step) {
  char name[16];
  // Key 21, step 7 gives "2107"; key 1 gives "0107".
  std::snprintf(name, sizeof name, "%02d%02d", key, step);
  return name;
}

int slideForDot(int dot) {
  switch (dot) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 0;
    default: return -1;
  }
}

int nextDotAfter(int slideCurrent, int dots) {
  if (slideCurrent == 1) return dots >= 2 ? 2 : 1;
  if (slideCurrent == 2) return dots >= 3 ? 3 : 1;
  // Slide 0, shown by dot 3, and any other slide wrap to dot 1.
  return 1;
}

int stripRepeatColumn(int count) { return count == 2 ? 2 : 3; }

bool isSingleSlideDownloader(int downloaderId) { return downloaderId >= 105 && downloaderId <= 108; }

}  // namespace qm
