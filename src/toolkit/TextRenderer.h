// Draws and measures the texts of controls with Pango: fonts at pixel sizes, alignment,
// wrapping, end ellipsis and the inline markup ({f n}, {c #rrggbb}, {a}, {u}, {b}, {i},
// {n}, {p}), reporting where links landed and whether the text fitted its box.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <cairo.h>

#include "toolkit/UITypes.h"
#include "toolkit/WindowDocument.h"

namespace qm::ui {

struct TextFormat {
  HorizontalAlign align = HorizontalAlign::Left;
  VerticalAlign valign = VerticalAlign::VCenter;
  bool singleLine = true;   // no wrapping; explicit {n} breaks still break
  bool wordBreak = false;   // wrap at the box width (implied when not single-line)
  bool endEllipsis = false; // shorten with "..." what does not fit
};

struct TextStyle {
  FontInfo font;                                  // the control's font, resolved
  const std::vector<FontInfo>* fonts = nullptr;   // the window's list, for {f n}
  UIColor color = 0xFF000000, linkColor = 0xFF0000FF, linkHoverColor = 0xFFD3215F;
  bool markup = false;
  int hoverLink = -1;  // index of the link under the pointer, drawn in linkHoverColor
  TextFormat format;
};

struct TextLink {
  UIRect area;         // bounding box of the link's text, in the coordinates of the drawing
  std::string target;  // what {a target} named; empty for a plain {a}
};

struct TextResult {
  UISize extent;                 // size of the laid-out text in pixels
  bool fits = true;              // false when the text is clipped, overflows or was shortened
  std::vector<TextLink> links;   // one per {a} area, in text order
  int missingGlyphs = 0;         // characters no installed font could draw (shown as boxes)
};

// Draws text inside `box` (clipped to it); returns where links landed and whether it fit.
TextResult drawText(cairo_t* cr, const UIRect& box, std::string_view text, const TextStyle& style);
// Measures without drawing (maxWidth 0 = unbounded). Links are placed relative to (0,0).
TextResult measureText(std::string_view text, const TextStyle& style, int maxWidth);

// Told about every text drawText draws on the thread that installed it, with its box in
// device coordinates: the skin previewer lists the texts that do not fit their controls.
class ITextObserver {
 public:
  virtual ~ITextObserver() = default;
  virtual void textDrawn(const UIRect& deviceBox, std::string_view text, const TextResult& result) = 0;
};

// Installs an observer on this thread for the object's lifetime (the previous one returns after).
class ScopedTextObserver {
 public:
  explicit ScopedTextObserver(ITextObserver* observer);
  ~ScopedTextObserver();
  ScopedTextObserver(const ScopedTextObserver&) = delete;
  ScopedTextObserver& operator=(const ScopedTextObserver&) = delete;

 private:
  ITextObserver* previous_;
};

}  // namespace qm::ui
