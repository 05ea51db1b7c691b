// Small drawing steps every control is painted from: colours, gradients, rounded
// rectangles and borders on a cairo context. Coordinates are window pixels.
#pragma once

#include <cairo.h>

#include "toolkit/UITypes.h"

namespace qm::ui {

void setSourceColor(cairo_t* cr, UIColor color);
// A colour with alpha 0 fills nothing: that is how layouts say "no background".
void fillColor(cairo_t* cr, const UIRect& rc, UIColor color);
// bkcolor, bkcolor2, bkcolor3: one colour fills; two make a top-to-bottom gradient;
// three run first to second over the top half and second to third over the bottom.
void fillBackground(cairo_t* cr, const UIRect& rc, UIColor first, UIColor second, UIColor third);
// Adds a rectangle with elliptic corners of `round` (full width and height of the
// corner ellipse, as layouts give it) to the current path.
void addRoundedRect(cairo_t* cr, const UIRect& rc, UISize round);
// A border inside `rc`, `sides` wide on each side. Border colours are drawn opaque:
// layouts write them with six digits and still mean them to be seen.
void strokeBorder(cairo_t* cr, const UIRect& rc, const UIRect& sides, UIColor color, UISize round);

}  // namespace qm::ui
