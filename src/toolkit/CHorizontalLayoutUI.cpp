/*
 * Parses the horizontal layout's separator attributes and places its children left to right
 * through the shared linear placement, shifted by the current scroll position.
 */
#include "toolkit/CHorizontalLayoutUI.h"

#include "toolkit/LayoutValues.h"
#include "toolkit/LinearLayout.h"

namespace qm::ui {

void CHorizontalLayoutUI::SetAttribute(std::string_view name, std::string_view value) {
  if (name == "sepwidth") {
    assignInteger(sepWidth_, value);
  } else if (name == "sepimm") {
    sepImm_ = parseBoolean(value);
  } else {
    CContainerUI::SetAttribute(name, value);
  }
}

// Returns the size that placeLinear reports.
UISize CHorizontalLayoutUI::LayoutItems(const UIRect& content) {
  return placeLinear(*this, content, Axis::Horizontal, GetScrollPos());
}

}  // namespace qm::ui
