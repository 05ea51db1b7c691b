// The progress bar: a label whose fore image is drawn over the part min..value.
#pragma once

#include <string_view>

#include "toolkit/CLabelUI.h"

namespace qm::ui {

class CProgressUI : public CLabelUI {
 public:
  std::string_view GetClass() const override { return "Progress"; }
  void SetAttribute(std::string_view name, std::string_view value) override;

  bool IsHorizontal() const { return horizontal_; }
  int GetMinValue() const { return min_; }
  void SetMinValue(int min);
  int GetMaxValue() const { return max_; }
  void SetMaxValue(int max);
  // The value is kept as given; painting uses GetFillRatio, which stays in 0..1.
  int GetValue() const { return value_; }
  void SetValue(int value);
  // The filled share of the bar: 0 at or below min, 1 at or above max, 0 for an empty
  // or inverted range.
  double GetFillRatio() const;
  const ImageDescriptor& GetForeImage() const { return foreImage_; }
  bool IsStretchForeImage() const { return stretchFore_; }
  // The part of the bar the fore image covers: from the left (horizontal) or from the
  // bottom (vertical).
  UIRect GetFilledRect() const;

 protected:
  void PaintStatusImage(cairo_t* cr) override;

 private:
  bool horizontal_ = true;
  int min_ = 0, max_ = 100, value_ = 0;
  ImageDescriptor foreImage_;
  bool stretchFore_ = true;
};

}  // namespace qm::ui
