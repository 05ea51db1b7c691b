/*
 * Maps layout attributes onto a progress bar's range, value and fore image, then paints that image
 * over the share of the bar the value fills. The setters repaint only when a number really
 * changes. GetFilledRect turns the clamped fill ratio into a rectangle, and PaintStatusImage
 * either stretches the fore image into it or clips the full-size image to it.
 */
#include "toolkit/CProgressUI.h"

#include <algorithm>

#include "toolkit/LayoutValues.h"

namespace qm::ui {

void CProgressUI::SetAttribute(std::string_view name, std::string_view value) {
  if (name == "hor") {
    horizontal_ = parseBoolean(value);
  } else if (name == "min") {
    assignInteger(min_, value);
  } else if (name == "max") {
    assignInteger(max_, value);
  } else if (name == "value") {
    assignInteger(value_, value);
  } else if (name == "foreimage") {
    assignImage(foreImage_, value);
  } else if (name == "isstretchfore") {
    stretchFore_ = parseBoolean(value);
  } else {
    CLabelUI::SetAttribute(name, value);
  }
}

double CProgressUI::GetFillRatio() const {
  // An empty or inverted range (max 100, min 100 or above) fills nothing and avoids dividing by
  // zero.
  if (max_ <= min_) return 0.0;
  const double span = static_cast<double>(max_) - min_;
  // With min 0 and max 200, a value of 50 gives 0.25; a value of 250 gives 1.25, clamped to 1.
  return std::clamp((static_cast<double>(value_) - min_) / span, 0.0, 1.0);
}

void CProgressUI::SetMinValue(int min) {
  if (min == min_) return;
  min_ = min;
  Invalidate();
}

void CProgressUI::SetMaxValue(int max) {
  if (max == max_) return;
  max_ = max;
  Invalidate();
}

void CProgressUI::SetValue(int value) {
  if (value == value_) return;
  value_ = value;
  Invalidate();
}

UIRect CProgressUI::GetFilledRect() const {
  UIRect rc = GetPos();
  const double ratio = GetFillRatio();
  if (horizontal_) {
    // The pixel length is truncated: a 150-pixel bar at 0.25 fills 37 pixels.
    rc.right = rc.left + static_cast<int>(width(rc) * ratio);
  } else {
    // A vertical bar grows upward from its bottom edge.
    rc.top = rc.bottom - static_cast<int>(height(rc) * ratio);
  }
  return rc;
}

void CProgressUI::PaintStatusImage(cairo_t* cr) {
  const UIRect filled = GetFilledRect();
  if (isEmpty(filled) || foreImage_.empty()) return;
  if (stretchFore_) {
    // The whole picture squeezed into the filled part.
    DrawImageAt(cr, foreImage_, filled);
    return;
  }
  // The picture as large as the bar, cut at the filled part.
  cairo_save(cr);
  cairo_rectangle(cr, filled.left, filled.top, width(filled), height(filled));
  cairo_clip(cr);
  DrawImage(cr, foreImage_);
  cairo_restore(cr);
}

}  // namespace qm::ui
