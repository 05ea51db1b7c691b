/*
 * Paints the large skin pictures onto a Canvas with cairo: two wizard backgrounds, the settings
 * and message panel backgrounds, and three slide scenes. The public painters at the end build each
 * picture from the private helpers above them. Each helper builds a path and fills or strokes it
 * at once, so call order is stacking order and later shapes cover earlier ones. Most positions are
 * fixed pixel values, and only a few helpers read the canvas width or height. Cairo state such as
 * dashes and transforms is restored by the helper that changes it, while line caps and joins stay
 * set for later strokes on the same context.
 */
#include "SceneArt.h"

#include <cmath>
#include <string>
#include <tuple>

#include "KestrelMark.h"

namespace qm::art {

namespace {

// The rectangle covering the whole canvas is the path fillVertical fills, graded from `top` at y 0
// to `bottom` at the canvas height.
void sky(Canvas& c, Rgba top, Rgba bottom) {
  cairo_rectangle(c.cr(), 0, 0, c.width(), c.height());
  fillVertical(c.cr(), 0, c.height(), top, bottom);
}

// Sweeping flight lines across the top of the wizard.
void flightLines(cairo_t* cr, double w, Rgba color) {
  // Each of the four strokes is lower, thicker and more opaque than the last: i = 3 gives y = 94,
  // a 2.1 px line and alpha 0.22. Starting at x -20 and ending at w + 20 puts both ends off the
  // canvas.
  for (int i = 0; i < 4; ++i) {
    const double y = 40 + i * 18;
    cairo_move_to(cr, -20, y + 60);
    cairo_curve_to(cr, w * 0.3, y - 30 + i * 6, w * 0.62, y + 90 - i * 10, w + 20, y + 4);
    cairo_set_line_width(cr, 1.2 + i * 0.3);
    setColor(cr, withAlpha(color, 0.10 + 0.04 * i));
    cairo_stroke(cr);
  }
}

// The outline starts and ends on the bottom edge and is closed, so the fill covers everything
// below the crest.
void softHills(cairo_t* cr, double w, double h, Rgba color) {
  cairo_move_to(cr, 0, h);
  cairo_line_to(cr, 0, h - 60);
  cairo_curve_to(cr, w * 0.25, h - 110, w * 0.45, h - 30, w * 0.7, h - 70);
  cairo_curve_to(cr, w * 0.85, h - 95, w * 0.95, h - 80, w, h - 90);
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
  // The gradient runs from h - 110, the highest control point, down to h, and fades from alpha
  // 0.10 to fully transparent. On a 360 px canvas the hills blend in from y 250.
  fillVertical(cr, h - 110, h, withAlpha(color, 0.10), withAlpha(color, 0.0));
}

// Layers in stacking order: sky, three soft glows, the flight lines, then the hills on top. The
// sky always ends in white at the bottom edge.
void wizardBase(Canvas& c, Rgba top) {
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height();
  sky(c, top, palette::white);
  softCircle(cr, w * 0.12, 40, 150, hex("#0AB3CB", 0.10));
  softCircle(cr, w * 0.9, 120, 170, hex("#28BF74", 0.07));
  softCircle(cr, w * 0.5, 150, 120, hex("#FFFFFF", 0.7));
  flightLines(cr, w, palette::teal);
  softHills(cr, w, h, palette::teal);
}

// A rounded tile with a symbol: the files that travel in the slides.
void tile(cairo_t* cr, double cx, double cy, double size, Rgba color, const char* symbol) {
  // The shadow comes first: the same rounded square shifted 1 px right and 3 px down, with corners
  // of 24 per cent of the side.
  roundedRect(cr, cx - size / 2 + 1, cy - size / 2 + 3, size, size, size * 0.24);
  setColor(cr, hex("#0A4F5A", 0.15));
  cairo_fill(cr);
  roundedRect(cr, cx - size / 2, cy - size / 2, size, size, size * 0.24);
  fillVertical(cr, cy - size / 2, cy + size / 2, mix(color, palette::white, 0.25), color);
  // The symbol's pixel size is half the tile, truncated: a 30 px tile gives "Sans Bold 15px" and a
  // 26 px tile gives "Sans Bold 13px".
  std::string font = "Sans Bold " + std::to_string(static_cast<int>(size * 0.5)) + "px";
  centredText(cr, symbol, font.c_str(), cx, cy, palette::white);
}

void phone(cairo_t* cr, double cx, double cy, double height, Rgba screenTop, Rgba screenBottom) {
  // The body is half as wide as it is tall: height 120 gives a 60 px wide phone with 9.6 px
  // corners.
  const double w = height * 0.5;
  const double x = cx - w / 2, y = cy - height / 2;
  roundedRect(cr, x + 3, y + 5, w, height, w * 0.16);
  setColor(cr, hex("#0A4F5A", 0.16));
  cairo_fill(cr);
  roundedRect(cr, x, y, w, height, w * 0.16);
  fillVertical(cr, y, y + height, hex("#3A4E55"), hex("#22323A"));
  // The screen sits 4 px in from the sides and 10 px from the top and bottom. This leaves room for
  // the 12 x 2.5 slot drawn next, centred on cx near the top.
  roundedRect(cr, x + 4, y + 10, w - 8, height - 20, 3);
  fillVertical(cr, y + 10, y + height - 10, screenTop, screenBottom);
  roundedRect(cr, cx - 6, y + 4, 12, 2.5, 1.2);
  setColor(cr, hex("#5C727A"));
  cairo_fill(cr);
}

void laptop(cairo_t* cr, double cx, double baseY, double width) {
  // The lid is 0.6 times as tall as it is wide and ends at baseY: width 150 gives a 90 px lid
  // starting at baseY - 90.
  const double sh = width * 0.6;
  const double x = cx - width / 2, y = baseY - sh;
  roundedRect(cr, x + 3, y + 5, width, sh, 6);
  setColor(cr, hex("#0A4F5A", 0.14));
  cairo_fill(cr);
  roundedRect(cr, x, y, width, sh, 6);
  fillVertical(cr, y, baseY, hex("#3A4E55"), hex("#22323A"));
  cairo_rectangle(cr, x + 6, y + 6, width - 12, sh - 12);
  fillVertical(cr, y, baseY, hex("#E9FAFD"), hex("#BDEBF3"));
  // Keyboard deck.
  cairo_move_to(cr, x - 14, baseY);
  // The deck is a trapezoid 9 px deep. It is 14 px wider than the lid on each side at baseY and 4
  // px wider at its lower edge.
  cairo_line_to(cr, x + width + 14, baseY);
  cairo_line_to(cr, x + width + 4, baseY + 9);
  cairo_line_to(cr, x - 4, baseY + 9);
  cairo_close_path(cr);
  fillVertical(cr, baseY, baseY + 9, hex("#C7D3D7"), hex("#9FB0B5"));
  // A tiny window on the screen.
  roundedRect(cr, x + 18, y + 16, width - 36, sh - 32, 3);
  setColor(cr, hex("#FFFFFF", 0.85));
  cairo_fill(cr);
  // The badge sits in the middle of the lid with a diameter of a third of the lid height, which is
  // 30.6 px for a 150 px laptop.
  drawKestrelBadge(cr, cx, y + sh / 2, sh * 0.34);
}

void dashedArc(cairo_t* cr, double x0, double y0, double x1, double y1, double lift, Rgba color) {
  const double dashes[] = {6, 5};
  cairo_set_dash(cr, dashes, 2, 0);
  cairo_move_to(cr, x0, y0);
  // The control points sit at a quarter and three quarters of the horizontal run, each raised by
  // `lift` above its end; a negative lift bends the arc downwards.
  cairo_curve_to(cr, x0 + (x1 - x0) * 0.25, y0 - lift, x0 + (x1 - x0) * 0.75, y1 - lift, x1, y1);
  cairo_set_line_width(cr, 2);
  setColor(cr, color);
  cairo_stroke(cr);
  // The dash pattern stays on the context until it is cleared, so resetting it keeps later strokes
  // solid.
  cairo_set_dash(cr, nullptr, 0, 0);
}

// The triangle points along `angle` in radians (0 is rightwards, π leftwards), with its tip 6 px
// past (x, y). Save and restore limit the translation and rotation to this shape.
void arrowHead(cairo_t* cr, double x, double y, double angle, Rgba color) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  cairo_move_to(cr, 6, 0);
  cairo_line_to(cr, -5, -5);
  cairo_line_to(cr, -5, 5);
  cairo_close_path(cr);
  setColor(cr, color);
  cairo_fill(cr);
  cairo_restore(cr);
}

void slideGround(Canvas& c, Rgba accent) {
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height();
  sky(c, hex("#F4FCFE"), hex("#DDF2F6"));
  softCircle(cr, w * 0.5, 230, 260, withAlpha(accent, 0.10));
  // Floor ellipse under the objects.
  cairo_save(cr);
  // A circle of radius 230, scaled vertically by 0.12, gives a flat ellipse 460 px wide and about
  // 55 px tall centred at y 282. The path keeps that shape after the restore, so the fill is done
  // without the scale.
  cairo_translate(cr, w / 2, 282);
  cairo_scale(cr, 1, 0.12);
  cairo_arc(cr, 0, 0, 230, 0, 2 * M_PI);
  cairo_restore(cr);
  setColor(cr, hex("#0A4F5A", 0.07));
  cairo_fill(cr);
  (void)h;
}

void slideTransfer(Canvas& c) {
  cairo_t* cr = c.cr();
  slideGround(c, palette::teal);
  phone(cr, 190, 215, 120, hex("#DFF7FB"), hex("#9EE3EE"));
  // This tile lies on the phone's screen, 10 px above the phone's centre.
  tile(cr, 190, 205, 30, palette::teal, "\u266B");
  laptop(cr, 455, 262, 150);
  dashedArc(cr, 222, 190, 392, 180, 70, hex("#0AB3CB", 0.6));
  arrowHead(cr, 392, 180, 0.45, hex("#0AB3CB", 0.8));
  // The travelling tiles are drawn after the arc, so they cover its dashes.
  tile(cr, 262, 150, 30, hex("#F06292"), "\u266A");
  tile(cr, 305, 138, 30, palette::amber, "\u25A3");
  tile(cr, 348, 146, 30, hex("#7E57C2"), "\u25B6");
  tile(cr, 320, 190, 26, palette::green, "\u263A");
}

void slideBackup(Canvas& c) {
  cairo_t* cr = c.cr();
  slideGround(c, palette::green);
  phone(cr, 205, 215, 120, hex("#E4FAEE"), hex("#A8E8C6"));
  // Cloud with a shield on the right.
  const double cx = 440, cy = 208;
  // Cairo joins each arc to the end of the previous one with a straight segment. The last arc's
  // end angle is below its start, so it sweeps on past 2π round the right side to the bottom.
  cairo_new_path(cr);
  cairo_arc(cr, cx - 42, cy + 8, 26, M_PI * 0.5, M_PI * 1.5);
  cairo_arc(cr, cx - 8, cy - 18, 36, M_PI * 1.05, M_PI * 1.95);
  cairo_arc(cr, cx + 36, cy + 2, 30, M_PI * 1.4, M_PI * 0.5);
  cairo_close_path(cr);
  // fillVertical uses up the path, so a copy is kept to append again for the outline stroke and is
  // freed afterwards.
  cairo_path_t* cloud = cairo_copy_path(cr);
  fillVertical(cr, cy - 60, cy + 40, palette::white, hex("#D8F3F8"));
  cairo_append_path(cr, cloud);
  setColor(cr, hex("#7ACFDC"));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_path_destroy(cloud);
  // Shield with a check mark.
  cairo_move_to(cr, cx, cy - 30);
  cairo_curve_to(cr, cx + 14, cy - 22, cx + 22, cy - 22, cx + 26, cy - 22);
  cairo_curve_to(cr, cx + 26, cy + 4, cx + 16, cy + 20, cx, cy + 30);
  cairo_curve_to(cr, cx - 16, cy + 20, cx - 26, cy + 4, cx - 26, cy - 22);
  cairo_curve_to(cr, cx - 22, cy - 22, cx - 14, cy - 22, cx, cy - 30);
  cairo_close_path(cr);
  fillVertical(cr, cy - 30, cy + 30, hex("#3AD488"), palette::greenDark);
  cairo_move_to(cr, cx - 10, cy);
  cairo_line_to(cr, cx - 2, cy + 8);
  cairo_line_to(cr, cx + 12, cy - 8);
  cairo_set_line_width(cr, 4);
  // Round caps and joins stay set on the context for the dashed arcs drawn later in this scene.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColor(cr, palette::white);
  cairo_stroke(cr);
  // Two arrows between phone and cloud: back up (upper) and restore (lower).
  dashedArc(cr, 240, 190, 370, 186, 36, hex("#28BF74", 0.7));
  arrowHead(cr, 370, 186, 0.2, hex("#28BF74", 0.9));
  // The negative lift bows the restore arc below the back-up arc, and its arrowhead points left at
  // π - 0.2.
  dashedArc(cr, 372, 236, 242, 240, -30, hex("#0AB3CB", 0.7));
  arrowHead(cr, 242, 240, M_PI - 0.2, hex("#0AB3CB", 0.9));
  // This tile is painted last, so it lies on the phone's screen above the arcs.
  tile(cr, 205, 210, 30, palette::green, "\u21BB");
}

void slideRescue(Canvas& c) {
  cairo_t* cr = c.cr();
  slideGround(c, palette::orange);
  // Heartbeat line running through the scene.
  cairo_move_to(cr, 60, 210);
  cairo_line_to(cr, 250, 210);
  cairo_line_to(cr, 265, 180);
  cairo_line_to(cr, 282, 240);
  cairo_line_to(cr, 298, 196);
  cairo_line_to(cr, 310, 210);
  cairo_line_to(cr, 590, 210);
  cairo_set_line_width(cr, 2.5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColor(cr, hex("#0AB3CB", 0.45));
  cairo_stroke(cr);
  // The phone is drawn after the heartbeat line, so it hides the middle of the line.
  phone(cr, 360, 215, 124, hex("#FFF3E0"), hex("#FFD79A"));
  tile(cr, 360, 205, 30, palette::orange, "!");
  // Lifebuoy behind the phone's shoulder.
  const double lx = 440, ly = 168, r = 30;
  // Each of the four quarter rings is an outer arc drawn forwards and an inner arc of 0.55 r drawn
  // backwards, then closed. Even quarters take the red and odd quarters take white.
  for (int q = 0; q < 4; ++q) {
    cairo_new_path(cr);
    cairo_arc(cr, lx, ly, r, q * M_PI / 2, (q + 1) * M_PI / 2);
    cairo_arc_negative(cr, lx, ly, r * 0.55, (q + 1) * M_PI / 2, q * M_PI / 2);
    cairo_close_path(cr);
    setColor(cr, q % 2 == 0 ? hex("#E5484D") : palette::white);
    cairo_fill(cr);
  }
  cairo_arc(cr, lx, ly, r, 0, 2 * M_PI);
  // Starting a new sub-path stops cairo from joining the outer circle to the inner one with a line
  // before the stroke.
  cairo_new_sub_path(cr);
  cairo_arc(cr, lx, ly, r * 0.55, 0, 2 * M_PI);
  setColor(cr, hex("#B8282D", 0.6));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // Wrench on the left.
  cairo_save(cr);
  cairo_translate(cr, 262, 250);
  cairo_rotate(cr, -0.8);
  roundedRect(cr, -5, -4, 56, 10, 5);
  fillVertical(cr, -4, 6, hex("#B0BEC5"), hex("#78909C"));
  cairo_arc(cr, 54, 1, 11, 0, 2 * M_PI);
  fillVertical(cr, -10, 12, hex("#B0BEC5"), hex("#78909C"));
  // This rectangle at the head's far end is filled with the same colour as the bottom of
  // slideGround's sky, which cuts an opening into the round head.
  cairo_rectangle(cr, 56, -3, 12, 8);
  setColor(cr, hex("#DDF2F6"));
  cairo_fill(cr);
  cairo_restore(cr);
  // Sparkles: the device is fine again.
  for (auto [x, y, s] : {std::tuple{420.0, 232.0, 6.0}, {300.0, 150.0, 5.0}, {470.0, 214.0, 4.0}}) {
    cairo_move_to(cr, x, y - s);
    cairo_curve_to(cr, x, y, x, y, x + s, y);
    cairo_curve_to(cr, x, y, x, y, x, y + s);
    cairo_curve_to(cr, x, y, x, y, x - s, y);
    cairo_curve_to(cr, x, y, x, y, x, y - s);
    setColor(cr, palette::amber);
    cairo_fill(cr);
  }
}

}  // namespace

void paintBackground(Canvas& c) { wizardBase(c, palette::mist); }

void paintBackgroundComplete(Canvas& c) {
  cairo_t* cr = c.cr();
  wizardBase(c, hex("#E7F8EF"));
  // Confetti over the sky: the job is done.
  const Rgba colors[] = {palette::teal, palette::green, palette::amber, hex("#F06292"), hex("#7E57C2")};
  // The seed starts fixed and each step is a linear congruential update, so every run draws the
  // same confetti.
  unsigned seed = 7;
  for (int i = 0; i < 46; ++i) {
    seed = seed * 1103515245u + 12345u;
    // After the low 8 bits are dropped, the modulo puts x in 20..629 and y in 30..179.
    const double x = 20 + (seed >> 8) % 610;
    seed = seed * 1103515245u + 12345u;
    const double y = 30 + (seed >> 8) % 150;
    // A skipped piece still uses up its seeds and its index, so fewer than 46 pieces appear and
    // the colours keep cycling by i.
    if (x > 240 && x < 410 && y > 70) continue;  // keep the logo clear
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The rotation reuses the y seed shifted by 4 bits, taken as a whole number of degrees from 0
    // to 359.
    cairo_rotate(cr, (seed >> 4) % 360 * M_PI / 180);
    roundedRect(cr, -3.5, -1.5, 7, 3, 1.2);
    setColor(cr, withAlpha(colors[i % 5], 0.55));
    cairo_fill(cr);
    cairo_restore(cr);
  }
  // A ring of success behind the logo.
  cairo_arc(cr, c.width() / 2.0, 130, 62, 0, 2 * M_PI);
  setColor(cr, hex("#28BF74", 0.18));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

void paintSettingPanel(Canvas& c) {
  cairo_t* cr = c.cr();
  sky(c, hex("#F7FAFB"), hex("#EEF4F5"));
  // An 8 px shade fades down from the top edge, then a 1 px line is drawn over its first row.
  cairo_rectangle(cr, 0, 0, c.width(), 8);
  fillVertical(cr, 0, 8, hex("#0A4F5A", 0.08), hex("#0A4F5A", 0.0));
  cairo_rectangle(cr, 0, 0, c.width(), 1);
  setColor(cr, hex("#E3ECEE"));
  cairo_fill(cr);
  softCircle(cr, c.width() - 40, c.height() - 10, 120, hex("#0AB3CB", 0.05));
}

void paintMessagePanel(Canvas& c) {
  cairo_t* cr = c.cr();
  sky(c, palette::white, hex("#F4F9FA"));
  // The header band is 32 px tall with a 1 px divider at y 32. The 16 px badge is centred in the
  // band's first 32 px square.
  cairo_rectangle(cr, 0, 0, c.width(), 32);
  fillVertical(cr, 0, 32, hex("#E9F8FB"), hex("#F6FCFD"));
  cairo_rectangle(cr, 0, 32, c.width(), 1);
  setColor(cr, hex("#DDEEF1"));
  cairo_fill(cr);
  drawKestrelBadge(cr, 16, 16, 16);
  softCircle(cr, c.width() - 30, c.height(), 110, hex("#0AB3CB", 0.05));
}

// Any number other than 1 or 2, including zero and negatives, paints the rescue scene.
void paintSlide(Canvas& c, int number) {
  switch (number) {
    case 1: slideTransfer(c); break;
    case 2: slideBackup(c); break;
    default: slideRescue(c); break;
  }
}

}  // namespace qm::art
