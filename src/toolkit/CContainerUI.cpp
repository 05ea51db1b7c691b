#include "toolkit/CContainerUI.h"

#include "toolkit/LayoutValues.h"

namespace qm::ui {

void CContainerUI::SetAttribute(std::string_view name, std::string_view value) {
  if (name == "inset") {
    assignRect(inset_, value);
  } else if (name == "childpadding") {
    assignInteger(childPadding_, value);
  } else if (name == "vscrollbar") {
    vscrollbar_ = parseBoolean(value);
  } else if (name == "hscrollbar") {
    hscrollbar_ = parseBoolean(value);
  } else if (name == "vscrollbarstyle") {
    vscrollbarStyle_ = std::string(value);
  } else if (name == "hscrollbarstyle") {
    hscrollbarStyle_ = std::string(value);
  } else if (name == "mousechild") {
    mouseChild_ = parseBoolean(value);
  } else if (name == "scrollstepsize") {
    assignInteger(scrollStepSize_, value);
  } else {
    CControlUI::SetAttribute(name, value);
  }
}

void CContainerUI::SetManager(CPaintManagerUI* manager) {
  CControlUI::SetManager(manager);
  for (const auto& item : items_) item->SetManager(manager);
}

CControlUI* CContainerUI::GetItemAt(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return items_[static_cast<std::size_t>(index)].get();
}

int CContainerUI::GetItemIndex(const CControlUI* control) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].get() == control) return static_cast<int>(i);
  }
  return -1;
}

CControlUI* CContainerUI::Add(std::unique_ptr<CControlUI> control) {
  if (!control) return nullptr;
  control->parent_ = this;
  control->SetManager(GetManager());
  items_.push_back(std::move(control));
  return items_.back().get();
}

CControlUI* CContainerUI::FindSubControl(std::string_view name) {
  if (GetName() == name) return this;
  for (const auto& item : items_) {
    if (CContainerUI* container = item->AsContainer()) {
      if (CControlUI* found = container->FindSubControl(name)) return found;
    } else if (item->GetName() == name) {
      return item.get();
    }
  }
  return nullptr;
}

void CVerticalLayoutUI::SetAttribute(std::string_view name, std::string_view value) {
  if (name == "sepheight") {
    assignInteger(sepHeight_, value);
  } else if (name == "sepimm") {
    sepImm_ = parseBoolean(value);
  } else {
    CContainerUI::SetAttribute(name, value);
  }
}

void CHorizontalLayoutUI::SetAttribute(std::string_view name, std::string_view value) {
  if (name == "sepwidth") {
    assignInteger(sepWidth_, value);
  } else if (name == "sepimm") {
    sepImm_ = parseBoolean(value);
  } else {
    CContainerUI::SetAttribute(name, value);
  }
}

void CTabLayoutUI::SetAttribute(std::string_view name, std::string_view value) {
  if (name == "selectedid") {
    // Pages are built before the tab's own attributes, so they exist by now; an
    // index out of range keeps the current page.
    if (const auto index = parseInteger(value)) SelectItem(*index);
  } else {
    CContainerUI::SetAttribute(name, value);
  }
}

CControlUI* CTabLayoutUI::Add(std::unique_ptr<CControlUI> control) {
  CControlUI* added = CContainerUI::Add(std::move(control));
  if (added && curSel_ < 0) curSel_ = 0;
  return added;
}

bool CTabLayoutUI::SelectItem(int index) {
  if (index < 0 || index >= GetCount()) return false;
  if (index == curSel_) return true;
  const int old = curSel_;
  curSel_ = index;
  SendNotify("tabselect", curSel_, old);
  return true;
}

}  // namespace qm::ui
