#include "toolkit/CButtonUI.h"

#include "toolkit/CContainerUI.h"
#include "toolkit/LayoutValues.h"

namespace qm::ui {
namespace {

bool replaceImage(ImageDescriptor& field, std::string_view descriptor) {
  auto parsed = parseImageDescriptor(descriptor);
  if (!parsed) return false;
  field = std::move(*parsed);
  return true;
}

// Unselects every other option of `group` in the subtree below `control`.
void unselectGroup(CControlUI& control, const std::string& group, const COptionUI* keep) {
  if (auto* option = dynamic_cast<COptionUI*>(&control)) {
    if (option != keep && option->GetGroup() == group && option->IsSelected()) option->Selected(false, false);
  }
  if (CContainerUI* container = control.AsContainer()) {
    for (int i = 0; i < container->GetCount(); ++i) unselectGroup(*container->GetItemAt(i), group, keep);
  }
}

}  // namespace

bool CButtonUI::SetNormalImage(std::string_view d) { return replaceImage(images_.normal, d); }
bool CButtonUI::SetHotImage(std::string_view d) { return replaceImage(images_.hot, d); }
bool CButtonUI::SetPushedImage(std::string_view d) { return replaceImage(images_.pushed, d); }
bool CButtonUI::SetDisabledImage(std::string_view d) { return replaceImage(images_.disabled, d); }

void CButtonUI::SetAttribute(std::string_view name, std::string_view value) {
  if (images_.set(name, value)) return;
  if (name == "foreimage") {
    assignImage(foreImage_, value);
  } else if (name == "hotforeimage") {
    assignImage(hotForeImage_, value);
  } else if (name == "hotbkcolor") {
    assignColor(hotBkColor_, value);
  } else if (name == "hottextcolor") {
    assignColor(hotTextColor_, value);
  } else if (name == "pushedtextcolor") {
    assignColor(pushedTextColor_, value);
  } else if (name == "focusedtextcolor") {
    assignColor(focusedTextColor_, value);
  } else if (name == "multiline") {
    SetMultiLine(parseBoolean(value));
  } else if (name == "bindtabindex") {
    assignInteger(bindTabIndex_, value);
  } else if (name == "bindtablayoutname") {
    bindTabLayoutName_ = std::string(value);
  } else {
    CLabelUI::SetAttribute(name, value);
  }
}

void COptionUI::SetAttribute(std::string_view name, std::string_view value) {
  if (name == "group") {
    group_ = std::string(value);
  } else if (name == "selected") {
    Selected(parseBoolean(value), false);
  } else if (name == "selectedimage") {
    assignImage(selectedImage_, value);
  } else if (name == "selectedhotimage") {
    assignImage(selectedHotImage_, value);
  } else if (name == "selectedpushedimage") {
    assignImage(selectedPushedImage_, value);
  } else if (name == "selectedforeimage") {
    assignImage(selectedForeImage_, value);
  } else if (name == "selectedbkcolor") {
    assignColor(selectedBkColor_, value);
  } else if (name == "selectedtextcolor") {
    assignColor(selectedTextColor_, value);
  } else {
    CButtonUI::SetAttribute(name, value);
  }
}

void COptionUI::Selected(bool selected, bool notify) {
  const bool changed = selected_ != selected;
  selected_ = selected;
  if (selected_ && !group_.empty()) {
    CControlUI* top = this;
    while (top->GetParent()) top = top->GetParent();
    unselectGroup(*top, group_, this);
  }
  // Selecting always tells the window, even an option already selected: the slide
  // show relies on it to re-arm its timer. Options unselected by their group do not.
  if (notify && (selected || changed)) SendNotify("selectchanged");
}

}  // namespace qm::ui
