#pragma once
// The launch splash: the card behind everything, nine frames of the animation around the
// logo, and twelve frames of a light sweeping over the card.
#include "Canvas.h"

namespace qm::art {

inline constexpr int kLogoFrames = 9;
inline constexpr int kLightFrames = 12;

void paintSplashCard(Canvas& c);
void paintLogoFrame(Canvas& c, int frame);   // frame 1..kLogoFrames
void paintLightFrame(Canvas& c, int frame);  // frame 1..kLightFrames

}  // namespace qm::art
