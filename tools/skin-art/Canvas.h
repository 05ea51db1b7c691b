#pragma once
// Drawing helpers shared by the painters of the skin artwork: a cairo surface of a fixed
// size, the brand palette, rounded shapes, gradients, text, and the two file writers.
#include <cairo.h>

#include <functional>
#include <string>

namespace qm::art {

struct Rgba {
  double r, g, b, a = 1.0;
};

// "#RRGGBB" or "#AARRGGBB" at build-constant call sites.
Rgba hex(const char* text, double alpha = 1.0);
Rgba mix(Rgba a, Rgba b, double t);
Rgba withAlpha(Rgba c, double alpha);

namespace palette {
inline const Rgba teal = hex("#0AB3CB");
inline const Rgba tealLight = hex("#3FD2E6");
inline const Rgba tealDark = hex("#077F91");
inline const Rgba green = hex("#28BF74");
inline const Rgba greenDark = hex("#1A9A5B");
inline const Rgba orange = hex("#E18407");
inline const Rgba amber = hex("#F5A623");
inline const Rgba ink = hex("#2F4A52");
inline const Rgba grey = hex("#8A9BA0");
inline const Rgba greyLight = hex("#C9D3D6");
inline const Rgba mist = hex("#E6F7FA");
inline const Rgba white = hex("#FFFFFF");
}  // namespace palette

// An ARGB surface with its context; draws nothing on its own.
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Runs the painter with the origin moved to (x, y) and everything clipped to w x h:
  // used to paint one state of a 4-state strip.
  void inCell(double x, double y, double w, double h, const std::function<void()>& painter);

  bool writePng(const std::string& path) const;
  // 24-bit Windows bitmap; the caller paints a magenta ground for the masked parts.
  bool writeBmp(const std::string& path) const;

 private:
  int width_;
  int height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

void setColor(cairo_t* cr, Rgba c);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void fillVertical(cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom);
void fillHorizontal(cairo_t* cr, double x0, double x1, Rgba left, Rgba right);
void softCircle(cairo_t* cr, double cx, double cy, double radius, Rgba centre);
// Text centred on (cx, cy); font is a pango description such as "Sans Bold 14px".
void centredText(cairo_t* cr, const std::string& text, const char* font, double cx, double cy,
                 Rgba color);

}  // namespace qm::art
