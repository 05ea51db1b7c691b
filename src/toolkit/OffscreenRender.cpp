/*
 * Paints a paint manager's whole client area into a new ARGB32 cairo image surface, using the
 * layout's window size when no client size is set. renderToPng writes that surface to a file and
 * destroys it whether or not the write succeeds.
 */
#include "toolkit/OffscreenRender.h"

namespace qm::ui {

namespace {

// Windows of the skin are a few hundred pixels wide; this bounds what a broken layout
// can make us allocate.
constexpr int kMaxSide = 8192;

}  // namespace

cairo_surface_t* renderToSurface(CPaintManagerUI& manager) {
  UISize size = manager.GetClientSize();
  if (size.cx <= 0 || size.cy <= 0) {
    // Storing the fallback size makes the manager lay out and paint at the same dimensions as the
    // surface.
    size = manager.GetWindowAttributes().size;
    manager.SetClientSize(size);
  }
  if (size.cx <= 0 || size.cy <= 0 || size.cx > kMaxSide || size.cy > kMaxSide) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.cx, size.cy);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_t* cr = cairo_create(surface);
  manager.Paint(cr, UIRect{0, 0, size.cx, size.cy});
  cairo_destroy(cr);
  // The flush makes sure all drawing has reached the pixel data before the caller reads or writes
  // the surface.
  cairo_surface_flush(surface);
  return surface;
}

bool renderToPng(CPaintManagerUI& manager, const std::string& path, std::string* error) {
  cairo_surface_t* surface = renderToSurface(manager);
  if (!surface) {
    if (error) *error = "the window has no size to paint";
    return false;
  }
  const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    if (error) *error = "cannot write " + path + ": " + cairo_status_to_string(status);
    return false;
  }
  return true;
}

}  // namespace qm::ui
