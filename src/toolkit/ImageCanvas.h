// A picture composed at run time (the slide show's strip and steps, its captions) and
// then registered with a paint manager under a name, for controls to use as an image.
#pragma once

#include <memory>
#include <string>

#include "toolkit/UITypes.h"

typedef struct _cairo_surface cairo_surface_t;

namespace qm::ui {

class CPaintManagerUI;
class ILayoutSource;

struct CanvasText {
  std::string face = "Microsoft YaHei";
  int pixels = 15;  // 11 points on a 96 dpi screen
  bool bold = false;
  UIColor color = 0xFF000000;
  bool verticalCentre = false;  // else from the top of the box
};

class ImageCanvas {
 public:
  // A transparent ARGB picture; an empty canvas when the size is not positive.
  ImageCanvas(int width, int height);
  ~ImageCanvas();
  ImageCanvas(const ImageCanvas&) = delete;
  ImageCanvas& operator=(const ImageCanvas&) = delete;

  bool valid() const { return surface_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Draws a PNG of the skin package scaled into dest; false when the entry is missing or
  // is no PNG.
  bool drawSkinImage(const ILayoutSource& skin, const std::string& entry, const UIRect& dest);
  // Draws another canvas with its top-left corner at (x, y).
  void drawCanvas(const ImageCanvas& source, int x, int y);
  // Copies the region of `source` that starts at (sourceX, sourceY), as large as this
  // canvas, into this canvas.
  void copyRegion(const ImageCanvas& source, int sourceX, int sourceY);
  // Plain text centred horizontally in box, wrapped at its width and clipped to it;
  // '\n' breaks lines.
  void drawText(const std::string& text, const UIRect& box, const CanvasText& look);
  // Registers the picture under `name` (the manager keeps its own reference).
  void registerAs(CPaintManagerUI& layout, const std::string& name) const;
  // Saves the picture as a PNG file (for looking at it).
  bool writePng(const std::string& path) const;
  // ARGB of one pixel (0 outside).
  UIColor pixel(int x, int y) const;

 private:
  int width_ = 0;
  int height_ = 0;
  cairo_surface_t* surface_ = nullptr;
};

}  // namespace qm::ui
