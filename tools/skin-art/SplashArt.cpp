#include "SplashArt.h"

#include <cmath>

namespace qm::art {

namespace {

// The splash layout puts the logo at 92,90 (136 x 110); its badge is centred here.
constexpr double kBadgeX = 160;
constexpr double kBadgeY = 130;

void cardPath(cairo_t* cr) { roundedRect(cr, 14, 12, 292, 292, 26); }

}  // namespace

void paintSplashCard(Canvas& c) {
  cairo_t* cr = c.cr();
  // Shadow, drawn as stacked translucent outlines so the card floats on the desktop.
  for (int i = 8; i >= 1; --i) {
    roundedRect(cr, 14 - i, 14 - i + 3, 292 + 2 * i, 292 + 2 * i, 26 + i);
    setColor(cr, hex("#0A2F36", 0.018));
    cairo_fill(cr);
  }
  cardPath(cr);
  fillVertical(cr, 12, 304, palette::white, hex("#E2F5F9"));
  cairo_save(cr);
  cardPath(cr);
  cairo_clip(cr);
  softCircle(cr, kBadgeX, kBadgeY, 150, hex("#0AB3CB", 0.10));
  cairo_move_to(cr, 0, 270);
  cairo_curve_to(cr, 90, 240, 200, 300, 320, 250);
  cairo_line_to(cr, 320, 320);
  cairo_line_to(cr, 0, 320);
  cairo_close_path(cr);
  fillVertical(cr, 240, 320, hex("#0AB3CB", 0.12), hex("#0AB3CB", 0.02));
  cairo_restore(cr);
  cardPath(cr);
  setColor(cr, hex("#CFE6EB"));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void paintLogoFrame(Canvas& c, int frame) {
  cairo_t* cr = c.cr();
  const double phase = (frame - 1) / static_cast<double>(kLogoFrames);  // 0 .. 8/9
  // Pulsing halo: swells and fades once per loop.
  const double pulse = 0.5 - 0.5 * std::cos(2 * M_PI * phase);
  softCircle(cr, kBadgeX, kBadgeY, 50 + 12 * pulse, hex("#3FD2E6", 0.20 + 0.25 * pulse));
  // Three arcs turning around the badge, a third of a turn apart; one loop per nine frames.
  const double turn = 2 * M_PI * phase;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 3; ++i) {
    const double start = turn + i * 2 * M_PI / 3;
    cairo_new_path(cr);
    cairo_arc(cr, kBadgeX, kBadgeY, 45, start, start + 1.1);
    cairo_set_line_width(cr, 3);
    setColor(cr, i == 0 ? palette::orange : withAlpha(palette::teal, 0.85 - 0.2 * i));
    cairo_stroke(cr);
  }
  // A feather-like dot orbiting the other way on an outer ring.
  const double orbit = -turn * 1.0 + M_PI / 4;
  cairo_arc(cr, kBadgeX + 52 * std::cos(orbit), kBadgeY + 52 * std::sin(orbit), 3, 0, 2 * M_PI);
  setColor(cr, palette::green);
  cairo_fill(cr);
}

void paintLightFrame(Canvas& c, int frame) {
  cairo_t* cr = c.cr();
  // A diagonal band of light crossing the card from left to right over the twelve frames;
  // it stays on the card in every frame, the first one included (the splash opens on it).
  const double t = (frame - 1) / static_cast<double>(kLightFrames - 1);
  const double x = 10 + t * 300;
  cairo_save(cr);
  roundedRect(cr, 14, 12, 292, 292, 26);
  cairo_clip(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(x - 60, 0, x + 60, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 1, 1, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.8);
  cairo_pattern_add_color_stop_rgba(p, 1.0, 1, 1, 1, 0);
  cairo_translate(cr, 160, 160);
  cairo_rotate(cr, -0.35);
  cairo_translate(cr, -160, -160);
  cairo_rectangle(cr, x - 60, -120, 120, 560);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
  // Glints that travel with the band.
  for (int i = 0; i < 3; ++i) {
    const double gx = x + 10 * i - 10, gy = 60 + 90 * i;
    if (gx < 30 || gx > 290) continue;
    softCircle(cr, gx, gy, 10, hex("#FFFFFF", 0.8));
  }
}

}  // namespace qm::art
