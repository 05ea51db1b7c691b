#include "toolkit/ImageDrawing.h"

#include <algorithm>

namespace qm::ui {
namespace {

// One cell of the nine-slice: `src` of the picture into `dst`, stretched or tiled.
// The source is cut out as a sub-surface so that smoothing never pulls in pixels of
// the neighbouring cells (state strips sit side by side in one picture).
void drawCell(cairo_t* cr, cairo_surface_t* image, const UIRect& src, const UIRect& dst, bool xtiled,
              bool ytiled, double alpha) {
  if (isEmpty(src) || isEmpty(dst)) return;
  cairo_surface_t* cell = cairo_surface_create_for_rectangle(image, src.left, src.top, width(src), height(src));
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(cell);
  const double sx = xtiled ? 1.0 : static_cast<double>(width(src)) / width(dst);
  const double sy = ytiled ? 1.0 : static_cast<double>(height(src)) / height(dst);
  cairo_matrix_t matrix;
  cairo_matrix_init_scale(&matrix, sx, sy);
  cairo_matrix_translate(&matrix, -dst.left, -dst.top);
  cairo_pattern_set_matrix(pattern, &matrix);
  cairo_pattern_set_extend(pattern, xtiled || ytiled ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
  if (sx == 1.0 && sy == 1.0) cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  cairo_save(cr);
  cairo_rectangle(cr, dst.left, dst.top, width(dst), height(dst));
  cairo_clip(cr);
  cairo_set_source(cr, pattern);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
  cairo_pattern_destroy(pattern);
  cairo_surface_destroy(cell);
}

}  // namespace

void drawImage(cairo_t* cr, cairo_surface_t* image, const ImageDrawing& how) {
  if (!image || how.fade <= 0 || isEmpty(how.dest)) return;
  const UIRect bounds{0, 0, cairo_image_surface_get_width(image), cairo_image_surface_get_height(image)};
  const UIRect src = intersect(how.source, bounds);
  if (isEmpty(src)) return;
  const UIRect& dst = how.dest;
  // Corners larger than the picture part or the destination shrink to fit them.
  const int cl = std::clamp(how.corner.left, 0, std::min(width(src), width(dst)));
  const int cr_ = std::clamp(how.corner.right, 0, std::min(width(src), width(dst)) - cl);
  const int ct = std::clamp(how.corner.top, 0, std::min(height(src), height(dst)));
  const int cb = std::clamp(how.corner.bottom, 0, std::min(height(src), height(dst)) - ct);
  const int sxs[] = {src.left, src.left + cl, src.right - cr_, src.right};
  const int sys[] = {src.top, src.top + ct, src.bottom - cb, src.bottom};
  const int dxs[] = {dst.left, dst.left + cl, dst.right - cr_, dst.right};
  const int dys[] = {dst.top, dst.top + ct, dst.bottom - cb, dst.bottom};
  const double alpha = std::min(how.fade, 255) / 255.0;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const bool centre = row == 1 && col == 1;
      if (centre && how.hole) continue;
      // Only the centre tiles; the edges stretch along their length.
      drawCell(cr, image, UIRect{sxs[col], sys[row], sxs[col + 1], sys[row + 1]},
               UIRect{dxs[col], dys[row], dxs[col + 1], dys[row + 1]}, centre && how.xtiled,
               centre && how.ytiled, alpha);
    }
  }
}

}  // namespace qm::ui
