/*
 * Turns packed ARGB colours into cairo sources and builds the fills, vertical gradients, rounded
 * paths and borders that controls paint with, on whatever context and transform the caller passes
 * in.
 */
#include "toolkit/PaintPrimitives.h"

#include <algorithm>
#include <cmath>

namespace qm::ui {
namespace {

// Extracts one 8-bit channel scaled to 0..1: for 0x80FF0000, shift 24 gives about 0.502 and shift
// 16 gives 1.0.
double channel(UIColor color, int shift) { return ((color >> shift) & 0xFF) / 255.0; }

void addStop(cairo_pattern_t* pattern, double offset, UIColor color) {
  cairo_pattern_add_color_stop_rgba(pattern, offset, channel(color, 16), channel(color, 8), channel(color, 0),
                                    channel(color, 24));
}

}  // namespace

void setSourceColor(cairo_t* cr, UIColor color) {
  cairo_set_source_rgba(cr, channel(color, 16), channel(color, 8), channel(color, 0), channel(color, 24));
}

void fillColor(cairo_t* cr, const UIRect& rc, UIColor color) {
  if ((color >> 24) == 0 || isEmpty(rc)) return;
  setSourceColor(cr, color);
  cairo_rectangle(cr, rc.left, rc.top, width(rc), height(rc));
  cairo_fill(cr);
}

void fillBackground(cairo_t* cr, const UIRect& rc, UIColor first, UIColor second, UIColor third) {
  if (isEmpty(rc)) return;
  // A second colour of exactly 0 counts as absent, so transparent black can never be a gradient
  // stop.
  if (second == 0) {
    fillColor(cr, rc, first);
    return;
  }
  // x is 0 at both ends, so the colour changes only with y, running from rc.top to rc.bottom.
  cairo_pattern_t* pattern = cairo_pattern_create_linear(0, rc.top, 0, rc.bottom);
  addStop(pattern, 0.0, first);
  if (third != 0) {
    addStop(pattern, 0.5, second);
    addStop(pattern, 1.0, third);
  } else {
    addStop(pattern, 1.0, second);
  }
  cairo_set_source(cr, pattern);
  cairo_rectangle(cr, rc.left, rc.top, width(rc), height(rc));
  cairo_fill(cr);
  cairo_pattern_destroy(pattern);
}

void addRoundedRect(cairo_t* cr, const UIRect& rc, UISize round) {
  const double w = width(rc), h = height(rc);
  // Each radius is half the corner size, capped at half the box: round 8x8 on a 100x20 box gives
  // rx = ry = 4.
  const double rx = std::min(round.cx / 2.0, w / 2.0), ry = std::min(round.cy / 2.0, h / 2.0);
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(cr, rc.left, rc.top, w, h);
    return;
  }
  // One quarter ellipse per corner, drawn as a circle in a scaled space.
  const auto corner = [&](double cx, double cy, double from) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, from, from + M_PI / 2);
    cairo_restore(cr);
  };
  // A new sub-path keeps the first arc from being joined to the point where the path last ended;
  // cairo_arc joins each later arc to the previous one with a straight edge.
  cairo_new_sub_path(cr);
  corner(rc.right - rx, rc.top + ry, -M_PI / 2);
  corner(rc.right - rx, rc.bottom - ry, 0);
  corner(rc.left + rx, rc.bottom - ry, M_PI / 2);
  corner(rc.left + rx, rc.top + ry, M_PI);
  cairo_close_path(cr);
}

void strokeBorder(cairo_t* cr, const UIRect& rc, const UIRect& sides, UIColor color, UISize round) {
  if (color == 0 || isEmpty(rc)) return;
  setSourceColor(cr, color | 0xFF000000u);
  const bool even = sides.left == sides.top && sides.top == sides.right && sides.right == sides.bottom;
  // Cairo strokes centred on the path, so the path is shrunk by the width and shifted by half of
  // it: rc (0,0,100,20) with width 2 gives a path from (1,1) to (99,19), and the stroke covers
  // 0..2 and 98..100.
  if (even && sides.left > 0 && round.cx > 0 && round.cy > 0) {
    const double half = sides.left / 2.0;
    cairo_save(cr);
    cairo_translate(cr, half, half);
    addRoundedRect(cr, UIRect{rc.left, rc.top, rc.right - sides.left, rc.bottom - sides.left}, round);
    cairo_restore(cr);
    cairo_set_line_width(cr, sides.left);
    cairo_stroke(cr);
    return;
  }
  // Square corners: one filled band per side, so uneven widths meet cleanly.
  const UIRect bands[] = {{rc.left, rc.top, rc.left + sides.left, rc.bottom},
                          {rc.left, rc.top, rc.right, rc.top + sides.top},
                          {rc.right - sides.right, rc.top, rc.right, rc.bottom},
                          {rc.left, rc.bottom - sides.bottom, rc.right, rc.bottom}};
  for (const UIRect& band : bands) {
    if (isEmpty(band)) continue;
    cairo_rectangle(cr, band.left, band.top, width(band), height(band));
  }
  cairo_fill(cr);
}

}  // namespace qm::ui
