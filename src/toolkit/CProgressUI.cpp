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
  if (max_ <= min_) return 0.0;
  const double span = static_cast<double>(max_) - min_;
  return std::clamp((static_cast<double>(value_) - min_) / span, 0.0, 1.0);
}

}  // namespace qm::ui
