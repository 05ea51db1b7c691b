/*
 * Paints each control image onto a Canvas that the caller has sized. The strip painters go through
 * eachState, which splits the canvas width into four equal cells and runs one painter per cell
 * through Canvas::inCell, so each painter draws in cell-local coordinates. The check box, combo
 * box, dot, progress and icon painters draw directly in fixed canvas coordinates. Because
 * fillVertical and fillHorizontal clear the path, every shape that gets both a fill and an outline
 * has its path built twice. The scroll-bar bitmap is drawn without antialiasing over a magenta
 * ground.
 */
#include "ControlArt.h"

#include <cmath>

namespace qm::art {

namespace {

// The enum values double as cell indices: state s occupies x from s*w to (s+1)*w.
enum State { Normal = 0, Hot = 1, Pushed = 2, Disabled = 3 };

// Paints `painter(state, w, h)` into the four cells of a horizontal strip.
template <typename Painter>
void eachState(Canvas& c, Painter painter) {
  // Example: a 320-pixel-wide strip gives cells 80 wide at x = 0, 80, 160 and 240.
  const double w = c.width() / 4.0;
  const double h = c.height();
  for (int s = Normal; s <= Disabled; ++s)
    c.inCell(s * w, 0, w, h, [&] { painter(static_cast<State>(s), w, h); });
}

struct Fill {
  Rgba top, bottom;
};

// A disabled button is grey whatever its style. Any style other than Go gets the teal pair. Hot
// lightens the top 18% and the bottom 12% toward white. Pushed swaps the two ends and darkens them
// toward ink, so the gradient runs darker at the top.
Fill buttonFill(ButtonStyle style, State s) {
  const Rgba greyTop = hex("#CDD6D9"), greyBottom = hex("#B8C3C6");
  if (s == Disabled) return {greyTop, greyBottom};
  const Rgba top = style == ButtonStyle::Go ? hex("#3AD488") : hex("#1DC4DB");
  const Rgba bottom = style == ButtonStyle::Go ? hex("#1FAE67") : hex("#0A9EB4");
  if (s == Hot) return {mix(top, palette::white, 0.18), mix(bottom, palette::white, 0.12)};
  if (s == Pushed) return {mix(bottom, palette::ink, 0.15), mix(top, palette::ink, 0.2)};
  return {top, bottom};
}

void filledButton(cairo_t* cr, ButtonStyle style, State s, double w, double h) {
  // Cells 36 or more tall get the larger corner radius. A pushed body is inset 1.5 instead of 0.5
  // on every side, so it looks slightly smaller and pressed in.
  const double radius = h >= 36 ? 6 : 4;
  const double inset = s == Pushed ? 1.5 : 0.5;
  // Soft shadow under the resting button; a pushed button sits flat.
  if (s != Pushed && s != Disabled) {
    // The shadow is drawn first and shifted down 2 px, so the body covers all of it except the
    // bottom edge.
    roundedRect(cr, 1, 2, w - 2, h - 2.5, radius);
    setColor(cr, hex("#0A4F5A", 0.18));
    cairo_fill(cr);
  }
  const Fill f = buttonFill(style, s);
  // The body is one pixel shorter than the shadow, which leaves the shadow's lowest row visible.
  roundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset - 1, radius);
  fillVertical(cr, 0, h, f.top, f.bottom);
  // Light edge along the top gives the button its rounded, lit look.
  cairo_save(cr);
  roundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset - 1, radius);
  cairo_clip(cr);
  // Clipped to the body, this rectangle over the upper half gets white fading to transparent; the
  // pushed state uses only 0.05 alpha instead of 0.28.
  cairo_rectangle(cr, 0, inset, w, (h - 2) / 2.0);
  fillVertical(cr, inset, h / 2.0, hex("#FFFFFF", s == Pushed ? 0.05 : 0.28), hex("#FFFFFF", 0.0));
  cairo_restore(cr);
}

void outlineButton(cairo_t* cr, State s, double w, double h) {
  // Border: light grey when disabled, a pale teal when normal, full teal when hot or pushed.
  const Rgba border = s == Disabled ? palette::greyLight : s == Normal ? hex("#7ACFDC") : palette::teal;
  const Rgba top = s == Hot ? hex("#F0FBFD") : s == Pushed ? hex("#D6F1F6") : palette::white;
  const Rgba bottom = s == Hot ? hex("#E2F6FA") : s == Pushed ? hex("#C8EAF0") : hex("#F4F8F9");
  // The half-pixel offset puts the 1-pixel stroke on whole pixels; the path is built again before
  // the stroke because the fill cleared it.
  roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 4);
  fillVertical(cr, 0, h, s == Disabled ? hex("#F3F5F6") : top, s == Disabled ? hex("#ECEFF0") : bottom);
  roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 4);
  setColor(cr, border);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void titleButtonBack(cairo_t* cr, State s, double w, double h, Rgba hot, Rgba pushed) {
  // Only hot and pushed get a background; normal and disabled cells stay transparent apart from
  // the glyph.
  if (s != Hot && s != Pushed) return;
  roundedRect(cr, 1, 1, w - 2, h - 2, 3);
  setColor(cr, s == Hot ? hot : pushed);
  cairo_fill(cr);
}

Rgba titleGlyph(State s) {
  switch (s) {
    case Normal: return palette::grey;
    case Hot: return palette::tealDark;
    case Pushed: return palette::ink;
    case Disabled: return hex("#D3DBDD");
  }
  // Reached only for values outside the four enumerators.
  return palette::grey;
}

void disc(cairo_t* cr, double cx, double cy, double r, Rgba top, Rgba bottom) {
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  // The gradient runs from the top of the circle (cy - r) to its bottom (cy + r).
  fillVertical(cr, cy - r, cy + r, top, bottom);
}

}  // namespace

void paintTitleMinimise(Canvas& c) {
  cairo_t* cr = c.cr();
  eachState(c, [&](State s, double w, double h) {
    titleButtonBack(cr, s, w, h, hex("#0AB3CB", 0.16), hex("#0AB3CB", 0.32));
    cairo_move_to(cr, w / 2 - 5, h / 2 + 0.5);
    cairo_line_to(cr, w / 2 + 5, h / 2 + 0.5);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, titleGlyph(s));
    cairo_stroke(cr);
  });
}

void paintTitleClose(Canvas& c) {
  cairo_t* cr = c.cr();
  eachState(c, [&](State s, double w, double h) {
    titleButtonBack(cr, s, w, h, hex("#E5484D"), hex("#B8282D"));
    // Each arm of the cross reaches 4.5 px from the centre in both x and y.
    const double d = 4.5;
    cairo_move_to(cr, w / 2 - d, h / 2 - d);
    cairo_line_to(cr, w / 2 + d, h / 2 + d);
    cairo_move_to(cr, w / 2 + d, h / 2 - d);
    cairo_line_to(cr, w / 2 - d, h / 2 + d);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // On the coloured hot and pushed backgrounds the cross turns white.
    setColor(cr, s == Hot || s == Pushed ? palette::white : titleGlyph(s));
    cairo_stroke(cr);
  });
}

void paintButtonStrip(Canvas& c, ButtonStyle style) {
  cairo_t* cr = c.cr();
  eachState(c, [&](State s, double w, double h) {
    if (style == ButtonStyle::Outline)
      outlineButton(cr, s, w, h);
    else
      filledButton(cr, style, s, w, h);
  });
}

void paintCheckBox(Canvas& c, bool checked) {
  cairo_t* cr = c.cr();
  // The box is a fixed 15 x 15 square at 2.5, whatever the canvas size; its path is rebuilt after
  // the fill for the outline stroke.
  roundedRect(cr, 2.5, 2.5, 15, 15, 3);
  if (checked) {
    fillVertical(cr, 2, 18, palette::tealLight, palette::teal);
    roundedRect(cr, 2.5, 2.5, 15, 15, 3);
    setColor(cr, palette::tealDark);
  } else {
    fillVertical(cr, 2, 18, palette::white, hex("#EEF3F4"));
    roundedRect(cr, 2.5, 2.5, 15, 15, 3);
    setColor(cr, hex("#A9BBC0"));
  }
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  if (checked) {
    cairo_move_to(cr, 6, 10.2);
    cairo_line_to(cr, 8.8, 13.2);
    cairo_line_to(cr, 14.2, 6.8);
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, palette::white);
    cairo_stroke(cr);
  }
}

void paintCombo(Canvas& c, bool hot) {
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height();
  roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 3);
  fillVertical(cr, 0, h, palette::white, hot ? hex("#EEFAFC") : hex("#F5F8F9"));
  roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 3);
  setColor(cr, hot ? palette::teal : hex("#C8D6DA"));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // Separator and chevron of the drop-down part.
  cairo_move_to(cr, w - 28.5, 6);
  cairo_line_to(cr, w - 28.5, h - 6);
  setColor(cr, hot ? hex("#9ADCE6") : hex("#DCE5E7"));
  cairo_stroke(cr);
  cairo_move_to(cr, w - 19, h / 2 - 2.5);
  cairo_line_to(cr, w - 14, h / 2 + 2.5);
  cairo_line_to(cr, w - 9, h / 2 - 2.5);
  cairo_set_line_width(cr, 1.8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColor(cr, hot ? palette::tealDark : palette::grey);
  cairo_stroke(cr);
}

void paintSlideDot(Canvas& c, bool selected) {
  cairo_t* cr = c.cr();
  // A radius-3 dot centred at (3, 3) fills a 6 x 6 area; fill_preserve keeps the path for the
  // outline.
  cairo_arc(cr, 3, 3, 3, 0, 2 * M_PI);
  setColor(cr, selected ? palette::teal : hex("#FFFFFF", 0.9));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 0.8);
  setColor(cr, selected ? palette::tealDark : hex("#9FB0B5"));
  cairo_stroke(cr);
}

void paintProgressBack(Canvas& c) {
  cairo_t* cr = c.cr();
  // A radius of half the height gives semicircular ends.
  roundedRect(cr, 0, 0, c.width(), c.height(), c.height() / 2.0);
  fillVertical(cr, 0, c.height(), hex("#DCE5E8"), hex("#E9EFF1"));
}

void paintProgressFore(Canvas& c) {
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height();
  roundedRect(cr, 0, 0, w, h, h / 2.0);
  fillHorizontal(cr, 0, w, palette::teal, palette::green);
  // Diagonal stripes: the moving-bar look of a progress fill.
  cairo_save(cr);
  roundedRect(cr, 0, 0, w, h, h / 2.0);
  cairo_clip(cr);
  // Stripes start at -h so the first slanted one already covers the left edge. Each is a
  // parallelogram 5 px wide leaning by h, repeated every 12 px: with h = 8 and w = 100, x runs -8,
  // 4, ..., 100, which is 10 stripes.
  for (double x = -h; x < w + h; x += 12) {
    cairo_move_to(cr, x, h);
    cairo_line_to(cr, x + 5, h);
    cairo_line_to(cr, x + 5 + h, 0);
    cairo_line_to(cr, x + h, 0);
    cairo_close_path(cr);
  }
  setColor(cr, hex("#FFFFFF", 0.18));
  cairo_fill(cr);
  // A white band over the upper half adds gloss; it stays inside the pill clip until the restore.
  cairo_rectangle(cr, 0, 0, w, h / 2.0);
  setColor(cr, hex("#FFFFFF", 0.15));
  cairo_fill(cr);
  cairo_restore(cr);
}

void paintQuestionIcon(Canvas& c) {
  cairo_t* cr = c.cr();
  // The shadow is 3 px wider in radius than the disc and shifted 1.5 px down, so it shows mostly
  // under it.
  softCircle(cr, 20, 21.5, 20, hex("#0A4F5A", 0.25));
  disc(cr, 20, 20, 17, palette::tealLight, palette::tealDark);
  centredText(cr, "?", "Sans Bold 24px", 20, 20, palette::white);
}

void paintExclamationIcon(Canvas& c) {
  cairo_t* cr = c.cr();
  // A warning triangle whose corners are rounded by a thick round-joined stroke.
  auto triangle = [&] {
    cairo_move_to(cr, 20, 6);
    cairo_line_to(cr, 35.5, 33.5);
    cairo_line_to(cr, 4.5, 33.5);
    cairo_close_path(cr);
  };
  // The gradient is built once and serves both the fill and the 6-px round-joined stroke; half of
  // the stroke falls outside the outline and rounds the corners.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 3, 0, 37);
  cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.76, 0.30);
  cairo_pattern_add_color_stop_rgb(p, 1, palette::orange.r, palette::orange.g, palette::orange.b);
  triangle();
  cairo_set_source(cr, p);
  cairo_set_line_width(cr, 6);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_fill_preserve(cr);
  cairo_stroke(cr);
  cairo_pattern_destroy(p);
  // y = 24 is close to the triangle's centroid at about 24.3.
  centredText(cr, "!", "Sans Bold 20px", 20, 24, palette::white);
}

void paintScrollBarBitmap(Canvas& c) {
  cairo_t* cr = c.cr();
  // Magenta is the transparent colour of the bitmap: hard edges keep it pure.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_rectangle(cr, 0, 0, c.width(), c.height());
  setColor(cr, hex("#FF00FF"));
  cairo_fill(cr);
  const Rgba thumb[4] = {hex("#B9C7CB"), hex("#7ACFDC"), palette::teal, hex("#DDE4E6")};
  const Rgba rail[4] = {hex("#EEF2F3"), hex("#E3EBED"), hex("#D8E2E5"), hex("#F5F7F8")};
  for (int s = 0; s < 4; ++s) {
    // Each array index s has its own 16-px column, and the same index picks both the thumb and the
    // rail colour.
    const double x = s * 16;
    // Arrows, up in row 0 and down in row 1.
    for (int row = 0; row < 2; ++row) {
      const double y = row * 16;
      cairo_rectangle(cr, x + 4, y + 2, 8, 12);
      setColor(cr, rail[s]);
      cairo_fill(cr);
      // The up arrow points up from a base at y+10 to a tip at y+5; the down arrow points down
      // from a base at y+6 to a tip at y+11, each on a rail 8 x 12.
      const double tip = row == 0 ? y + 5 : y + 11;
      const double base = row == 0 ? y + 10 : y + 6;
      cairo_move_to(cr, x + 8, tip);
      cairo_line_to(cr, x + 11, base);
      cairo_line_to(cr, x + 5, base);
      cairo_close_path(cr);
      setColor(cr, thumb[s]);
      cairo_fill(cr);
    }
    // The thumb covers y 33..63 and the rail y 65..79; a radius of 4 on a width of 8 makes both
    // pill-shaped.
    roundedRect(cr, x + 4, 33, 8, 30, 4);
    setColor(cr, thumb[s]);
    cairo_fill(cr);
    roundedRect(cr, x + 4, 65, 8, 14, 4);
    setColor(cr, rail[s]);
    cairo_fill(cr);
  }
}

}  // namespace qm::art
