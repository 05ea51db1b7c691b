#include "KestrelMark.h"

#include <cmath>

namespace qm::art {

namespace {

// The bird in a 100 x 100 box, gliding to the right: the body with a forked tail, the
// near wing raised high and the far wing below it, the way a kestrel hangs in the wind.
void bodyPath(cairo_t* cr) {
  cairo_move_to(cr, 92, 38);                   // beak tip
  cairo_line_to(cr, 81, 35);
  cairo_curve_to(cr, 77, 29, 67, 29, 62, 36);  // crown to nape
  cairo_curve_to(cr, 50, 42, 30, 47, 6, 55);   // back to upper tail tip
  cairo_line_to(cr, 22, 58);                   // tail fork
  cairo_line_to(cr, 9, 67);                    // lower tail tip
  cairo_curve_to(cr, 34, 65, 56, 62, 70, 52);  // belly to chest
  cairo_curve_to(cr, 76, 48, 80, 44, 83, 41);  // throat
  cairo_close_path(cr);
}

void nearWingPath(cairo_t* cr) {
  cairo_move_to(cr, 68, 40);
  cairo_curve_to(cr, 62, 22, 48, 8, 22, 2);
  cairo_curve_to(cr, 32, 14, 34, 30, 44, 45);
  cairo_close_path(cr);
}

void farWingPath(cairo_t* cr) {
  cairo_move_to(cr, 60, 44);
  cairo_curve_to(cr, 48, 34, 30, 28, 10, 30);
  cairo_curve_to(cr, 22, 38, 34, 46, 48, 49);
  cairo_close_path(cr);
}

}  // namespace

void drawKestrelBird(cairo_t* cr, double cx, double cy, double size, Rgba color) {
  cairo_save(cr);
  cairo_translate(cr, cx - size / 2, cy - size / 2);
  cairo_scale(cr, size / 100.0, size / 100.0);
  cairo_translate(cr, 0, 16);  // the drawing spans y 2..67: centre it
  farWingPath(cr);
  setColor(cr, withAlpha(mix(color, palette::mist, 0.35), color.a * 0.85));
  cairo_fill(cr);
  bodyPath(cr);
  setColor(cr, color);
  cairo_fill(cr);
  nearWingPath(cr);
  setColor(cr, color);
  cairo_fill(cr);
  // Rufous band along the near wing, the kestrel's colour.
  cairo_save(cr);
  nearWingPath(cr);
  cairo_clip(cr);
  cairo_move_to(cr, 66, 44);
  cairo_curve_to(cr, 56, 26, 44, 16, 26, 8);
  cairo_set_line_width(cr, 7);
  setColor(cr, withAlpha(palette::amber, 0.9 * color.a));
  cairo_stroke(cr);
  cairo_restore(cr);
  // Eye.
  cairo_arc(cr, 78, 36, 2.2, 0, 2 * M_PI);
  setColor(cr, withAlpha(palette::tealDark, color.a));
  cairo_fill(cr);
  cairo_restore(cr);
}

void drawKestrelBadge(cairo_t* cr, double cx, double cy, double diameter) {
  const double r = diameter / 2;
  // Drop shadow.
  softCircle(cr, cx, cy + r * 0.12, r * 1.12, hex("#0A4F5A", 0.25));
  // Disc with a diagonal gradient.
  cairo_pattern_t* p = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
  cairo_pattern_add_color_stop_rgb(p, 0, palette::tealLight.r, palette::tealLight.g, palette::tealLight.b);
  cairo_pattern_add_color_stop_rgb(p, 1, palette::tealDark.r, palette::tealDark.g, palette::tealDark.b);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Glossy upper half.
  cairo_save(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_clip(cr);
  cairo_arc(cr, cx - r * 0.2, cy - r * 0.9, r * 1.25, 0, 2 * M_PI);
  setColor(cr, hex("#FFFFFF", 0.16));
  cairo_fill(cr);
  cairo_restore(cr);
  // Orange swoosh under the bird: the flight path.
  cairo_arc(cr, cx, cy, r * 0.78, M_PI * 0.15, M_PI * 0.85);
  cairo_set_line_width(cr, std::max(1.5, r * 0.09));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColor(cr, palette::orange);
  cairo_stroke(cr);
  drawKestrelBird(cr, cx + r * 0.02, cy - r * 0.14, diameter * 0.72, palette::white);
}

void paintLogo(Canvas& c) {
  cairo_t* cr = c.cr();
  drawKestrelBadge(cr, c.width() / 2.0, 40, 72);
  centredText(cr, "Kestrelio", "Sans Bold 20px", c.width() / 2.0, 95, palette::ink);
}

void paintLogoRunning(Canvas& c) {
  cairo_t* cr = c.cr();
  drawKestrelBadge(cr, 28, 28, 46);
  centredText(cr, "Kestrelio", "Sans Bold 22px", 120, 22, palette::ink);
  centredText(cr, "by Quillmarsh", "Sans 11px", 120, 44, palette::grey);
}

}  // namespace qm::art
