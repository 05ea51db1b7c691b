/*
 * Wraps one owned ARGB32 cairo surface that callers draw into step by step and then hand to a
 * paint manager or a PNG file. Each drawing method returns early when the surface could not be
 * created, so an empty canvas ignores them. Skin pictures are decoded straight from the package
 * bytes through a read callback over an in-memory string. Text goes through the toolkit's text
 * renderer. The surface is flushed before its pixels are handed on in registerAs or read in pixel.
 */
#include "toolkit/ImageCanvas.h"

#include <cairo.h>

#include <cstring>

#include "toolkit/CPaintManagerUI.h"
#include "toolkit/LayoutSource.h"
#include "toolkit/TextRenderer.h"

namespace qm::ui {

namespace {

struct PngReader {
  const std::string* bytes;
  size_t offset = 0;
};

// Cairo's PNG read callback: serves the next `length` bytes of the string and reports a read error
// rather than reading past its end.
cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length) {
  auto* reader = static_cast<PngReader*>(closure);
  if (reader->bytes->size() - reader->offset < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, reader->bytes->data() + reader->offset, length);
  reader->offset += length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

ImageCanvas::ImageCanvas(int width, int height) {
  if (width <= 0 || height <= 0) return;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return;
  }
  surface_ = surface;
  width_ = width;
  height_ = height;
}

ImageCanvas::~ImageCanvas() {
  if (surface_) cairo_surface_destroy(surface_);
}

bool ImageCanvas::drawSkinImage(const ILayoutSource& skin, const std::string& entry, const UIRect& dest) {
  if (!surface_) return false;
  const std::optional<std::string> bytes = skin.read(entry);
  if (!bytes) return false;
  // reader points into bytes, which stays alive for the whole decoding call below.
  PngReader reader{&*bytes};
  cairo_surface_t* picture = cairo_image_surface_create_from_png_stream(readPng, &reader);
  // On failure cairo still returns an error surface, which is why picture is destroyed on both
  // paths.
  const bool ok = cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS;
  if (ok) {
    const int pw = cairo_image_surface_get_width(picture);
    const int ph = cairo_image_surface_get_height(picture);
    const int dw = dest.right - dest.left;
    const int dh = dest.bottom - dest.top;
    if (pw > 0 && ph > 0 && dw > 0 && dh > 0) {
      cairo_t* cr = cairo_create(surface_);
      cairo_rectangle(cr, dest.left, dest.top, dw, dh);
      cairo_clip(cr);
      cairo_translate(cr, dest.left, dest.top);
      // Maps the whole picture onto dest, e.g. a 100x50 PNG into a 200x50 box is scaled by 2
      // across and 1 down; the clip keeps it inside dest.
      cairo_scale(cr, static_cast<double>(dw) / pw, static_cast<double>(dh) / ph);
      cairo_set_source_surface(cr, picture, 0, 0);
      cairo_paint(cr);
      cairo_destroy(cr);
    }
  }
  cairo_surface_destroy(picture);
  return ok;
}

void ImageCanvas::drawCanvas(const ImageCanvas& source, int x, int y) {
  if (!surface_ || !source.surface_) return;
  cairo_t* cr = cairo_create(surface_);
  cairo_set_source_surface(cr, source.surface_, x, y);
  cairo_paint(cr);
  cairo_destroy(cr);
}

void ImageCanvas::copyRegion(const ImageCanvas& source, int sourceX, int sourceY) {
  if (!surface_ || !source.surface_) return;
  cairo_t* cr = cairo_create(surface_);
  // SOURCE replaces this canvas's pixels instead of blending. The negative offset puts (sourceX,
  // sourceY) of source at this canvas's origin, and areas past source's edge come out transparent.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, source.surface_, -sourceX, -sourceY);
  cairo_paint(cr);
  cairo_destroy(cr);
}

void ImageCanvas::drawText(const std::string& text, const UIRect& box, const CanvasText& look) {
  if (!surface_ || text.empty()) return;
  TextStyle style;
  style.font.name = look.face;
  style.font.size = look.pixels;
  style.font.bold = look.bold;
  style.color = look.color;
  // Canvas text is always centred horizontally and may wrap; look only chooses the vertical start.
  style.format.align = HorizontalAlign::Center;
  style.format.valign = look.verticalCentre ? VerticalAlign::VCenter : VerticalAlign::Top;
  style.format.singleLine = false;
  style.format.wordBreak = true;
  cairo_t* cr = cairo_create(surface_);
  ui::drawText(cr, box, text, style);
  cairo_destroy(cr);
}

void ImageCanvas::registerAs(CPaintManagerUI& layout, const std::string& name) const {
  if (!surface_) return;
  // Flushing makes pending cairo drawing visible in the surface data before the manager uses it.
  cairo_surface_flush(surface_);
  layout.AddImage(name, surface_);
}

bool ImageCanvas::writePng(const std::string& path) const {
  return surface_ && cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

UIColor ImageCanvas::pixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  uint32_t value;
  // Reads the native-endian 32-bit word, so the value is cairo's premultiplied ARGB, not straight
  // colour.
  std::memcpy(&value, data + y * stride + x * 4, 4);
  return value;
}

}  // namespace qm::ui
