/*
 * Provides colour helpers, a Canvas that owns a cairo ARGB32 image surface with its drawing
 * context, and free drawing helpers that work on the raw cairo_t. Painters take cr() from the
 * canvas and call these helpers. The gradient fills consume the current path, so a caller that
 * wants to stroke afterwards must build the path again. inCell wraps one painter in save, clip,
 * translate and restore. The finished surface is written either as a PNG through cairo or as a
 * 24-bit BMP assembled by hand.
 */
#include "Canvas.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace qm::art {

// Skips an optional '#' and parses the rest as hex; with 8 digits the top byte becomes alpha,
// otherwise the alpha argument is used, e.g. "#80102030" gives a = 128/255 ≈ 0.50 and r =
// 0x10/255.
Rgba hex(const char* text, double alpha) {
  const char* digits = text[0] == '#' ? text + 1 : text;
  const unsigned long v = std::strtoul(digits, nullptr, 16);
  const bool hasAlpha = std::char_traits<char>::length(digits) == 8;
  return Rgba{((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0,
              hasAlpha ? ((v >> 24) & 0xFF) / 255.0 : alpha};
}

Rgba mix(Rgba a, Rgba b, double t) {
  return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
              a.a + (b.a - a.a) * t};
}

Rgba withAlpha(Rgba c, double alpha) {
  c.a = alpha;
  return c;
}

// Members are initialised in declaration order, so surface_ already exists when cairo_create uses
// it.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {}

// The context goes first, then the canvas's own reference to the surface.
Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

// Saving before the clip lets the restore undo both the clip and the translation, so each cell
// starts from the untouched state and the painter draws in cell-local coordinates 0..w by 0..h.
void Canvas::inCell(double x, double y, double w, double h, const std::function<void()>& painter) {
  cairo_save(cr_);
  cairo_rectangle(cr_, x, y, w, h);
  cairo_clip(cr_);
  cairo_translate(cr_, x, y);
  painter();
  cairo_restore(cr_);
}

bool Canvas::writePng(const std::string& path) const {
  // Flushes pending drawing into the surface memory before cairo encodes it.
  cairo_surface_flush(surface_);
  return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool Canvas::writeBmp(const std::string& path) const {
  cairo_surface_flush(surface_);
  // BMP rows are padded to a multiple of 4 bytes: a width of 10 gives 30 bytes, rounded up to 32.
  const int rowBytes = (width_ * 3 + 3) & ~3;
  const std::uint32_t imageBytes = static_cast<std::uint32_t>(rowBytes * height_);
  // 54 bytes are the 14-byte file header plus the 40-byte info header; zero filling leaves
  // compression and palette counts at 0, meaning uncompressed.
  std::vector<unsigned char> file(54 + imageBytes, 0);
  auto put16 = [&](std::size_t at, std::uint16_t v) {
    file[at] = v & 0xFF;
    file[at + 1] = v >> 8;
  };
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = (v >> (8 * i)) & 0xFF;
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, 54 + imageBytes);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(width_));
  put32(22, static_cast<std::uint32_t>(height_));  // positive height: rows bottom-up
  put16(26, 1);
  put16(28, 24);
  put32(34, imageBytes);
  put32(38, 2835);  // 72 dpi
  put32(42, 2835);
  const unsigned char* pixels = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  for (int y = 0; y < height_; ++y) {
    // Each cairo pixel is one native 32-bit word with alpha in the top byte, then red, green and
    // blue; reading it as a word keeps this independent of byte order, and the alpha byte is
    // dropped.
    const auto* src = reinterpret_cast<const std::uint32_t*>(pixels + y * stride);
    // Cairo row y goes to file row height-1-y, because the positive height declares the rows
    // bottom-up.
    unsigned char* dst = file.data() + 54 + (height_ - 1 - y) * rowBytes;
    for (int x = 0; x < width_; ++x) {
      dst[x * 3 + 0] = src[x] & 0xFF;
      dst[x * 3 + 1] = (src[x] >> 8) & 0xFF;
      dst[x * 3 + 2] = (src[x] >> 16) & 0xFF;
    }
  }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return static_cast<bool>(out);
}

void setColor(cairo_t* cr, Rgba c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
  // Clamps the radius to half the shorter side: w=20, h=8, radius 6 gives r=4, which makes fully
  // round ends.
  const double r = std::min(radius, std::min(w, h) / 2);
  // Starting a new sub-path keeps the first arc from being joined by a line to an earlier current
  // point.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

namespace {

// Fills the current path with a linear gradient between two points, then clears the path.
void fillLinear(cairo_t* cr, double x0, double y0, double x1, double y1, Rgba from, Rgba to) {
  // The pattern can be destroyed right after cairo_set_source because the context holds its own
  // reference; the final new_path means callers rebuild the path before stroking it.
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, from.r, from.g, from.b, from.a);
  cairo_pattern_add_color_stop_rgba(p, 1, to.r, to.g, to.b, to.a);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_new_path(cr);
}

}  // namespace

// Only the y span matters for a vertical gradient, so x is pinned at 0; the points are in user
// space and therefore cell-relative inside inCell.
void fillVertical(cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom) {
  fillLinear(cr, 0, y0, 0, y1, top, bottom);
}

void fillHorizontal(cairo_t* cr, double x0, double x1, Rgba left, Rgba right) {
  fillLinear(cr, x0, 0, x1, 0, left, right);
}

void softCircle(cairo_t* cr, double cx, double cy, double radius, Rgba centre) {
  // Full colour at the centre fades to the same colour at alpha 0 at the rim, which gives the
  // blurred shadows below icons and badges.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
  cairo_pattern_add_color_stop_rgba(p, 0, centre.r, centre.g, centre.b, centre.a);
  cairo_pattern_add_color_stop_rgba(p, 1, centre.r, centre.g, centre.b, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void centredText(cairo_t* cr, const std::string& text, const char* font, double cx, double cy,
                 Rgba color) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* desc = pango_font_description_from_string(font);
  pango_layout_set_font_description(layout, desc);
  pango_layout_set_text(layout, text.c_str(), -1);
  PangoRectangle ink{};
  PangoRectangle logical{};
  // Example: with ink.x = 2, ink.width = 10 and cx = 20, the move goes to x = 13, so the ink spans
  // 15..25 and is centred on 20.
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  // Centre the inked glyphs, not the line box, so a lone "?" sits in the middle.
  cairo_move_to(cr, cx - ink.x - ink.width / 2.0, cy - ink.y - ink.height / 2.0);
  setColor(cr, color);
  pango_cairo_show_layout(cr, layout);
  pango_font_description_free(desc);
  g_object_unref(layout);
  // Clears the current point left by move_to so the next drawing starts from an empty path.
  cairo_new_path(cr);
}

}  // namespace qm::art
