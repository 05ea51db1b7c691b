#pragma once
// The product mark: a kestrel in flight on a round badge, and the word mark beside or below it.
#include "Canvas.h"

namespace qm::art {

// Badge of the given diameter centred on (cx, cy).
void drawKestrelBadge(cairo_t* cr, double cx, double cy, double diameter);
// The bird alone, white, fitted in a square of side `size` centred on (cx, cy).
void drawKestrelBird(cairo_t* cr, double cx, double cy, double size, Rgba color);

void paintLogo(Canvas& c);         // badge above the name
void paintLogoRunning(Canvas& c);  // badge left of the name

}  // namespace qm::art
