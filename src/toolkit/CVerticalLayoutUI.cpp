/*
 * Reads the separator attributes of a vertical layout and leaves the rest to the container, then
 * places the children with the shared linear placement on the vertical axis, shifted by the scroll
 * position.
 */
#include "toolkit/CVerticalLayoutUI.h"

#include "toolkit/LayoutValues.h"
#include "toolkit/LinearLayout.h"

namespace qm::ui {

void CVerticalLayoutUI::SetAttribute(std::string_view name, std::string_view value) {
  if (name == "sepheight") {
    assignInteger(sepHeight_, value);
  } else if (name == "sepimm") {
    sepImm_ = parseBoolean(value);
  } else {
    CContainerUI::SetAttribute(name, value);
  }
}

UISize CVerticalLayoutUI::LayoutItems(const UIRect& content) {
  return placeLinear(*this, content, Axis::Vertical, GetScrollPos());
}

}  // namespace qm::ui
