#pragma once
// Large pictures: the wizard backgrounds, the panel and message backgrounds, and the slide
// pictures shown while installing (the slide show writes its captions into the light band
// between 40 and 140 pixels from the top, so the scenes keep it clear).
#include "Canvas.h"

namespace qm::art {

void paintBackground(Canvas& c);
void paintBackgroundComplete(Canvas& c);
void paintSettingPanel(Canvas& c);
void paintMessagePanel(Canvas& c);
// Slide 1: transfer between phone and computer; 2: backup and restore; 3: device rescue.
void paintSlide(Canvas& c, int number);

}  // namespace qm::art
