// Drawing a picture into a rectangle the way image descriptors ask: a part of the
// picture (source), edges kept unscaled (corner, nine-slice), the centre left out
// (hole), tiled instead of stretched, and an opacity (fade).
#pragma once

#include <cairo.h>

#include "toolkit/UITypes.h"

namespace qm::ui {

struct ImageDrawing {
  UIRect dest;     // window coordinates
  UIRect source;   // inside the picture; clamped to it
  UIRect corner;   // edge widths of the source kept at their size
  int fade = 255;  // 0..255
  bool hole = false;
  bool xtiled = false;
  bool ytiled = false;
};

void drawImage(cairo_t* cr, cairo_surface_t* image, const ImageDrawing& how);

}  // namespace qm::ui
