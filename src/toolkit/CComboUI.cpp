#include "toolkit/CComboUI.h"

#include "toolkit/LayoutValues.h"

namespace qm::ui {
namespace {

bool setItemStyle(ListItemStyle& style, std::string_view name, std::string_view value) {
  if (name == "itemfont") {
    assignInteger(style.font, value);
  } else if (name == "itemalign") {
    if (const auto align = parseHorizontalAlign(value)) style.align = *align;
  } else if (name == "itemtextpadding") {
    assignRect(style.textPadding, value);
  } else if (name == "itemtextcolor") {
    assignColor(style.textColor, value);
  } else if (name == "itembkcolor") {
    assignColor(style.bkColor, value);
  } else if (name == "itembkimage") {
    assignImage(style.bkImage, value);
  } else if (name == "itemaltbk") {
    style.alternateBk = parseBoolean(value);
  } else if (name == "itemselectedtextcolor") {
    assignColor(style.selectedTextColor, value);
  } else if (name == "itemselectedbkcolor") {
    assignColor(style.selectedBkColor, value);
  } else if (name == "itemselectedimage") {
    assignImage(style.selectedImage, value);
  } else if (name == "itemhottextcolor") {
    assignColor(style.hotTextColor, value);
  } else if (name == "itemhotbkcolor") {
    assignColor(style.hotBkColor, value);
  } else if (name == "itemhotimage") {
    assignImage(style.hotImage, value);
  } else if (name == "itemdisabledtextcolor") {
    assignColor(style.disabledTextColor, value);
  } else if (name == "itemdisabledbkcolor") {
    assignColor(style.disabledBkColor, value);
  } else if (name == "itemdisabledimage") {
    assignImage(style.disabledImage, value);
  } else if (name == "itemlinecolor") {
    assignColor(style.lineColor, value);
  } else if (name == "itemshowhtml") {
    style.showHtml = parseBoolean(value);
  } else {
    return false;
  }
  return true;
}

}  // namespace

void CComboUI::SetAttribute(std::string_view name, std::string_view value) {
  if (images_.set(name, value)) return;
  if (name == "textpadding") {
    assignRect(textPadding_, value);
  } else if (name == "dropbox") {
    dropBox_ = std::string(value);
  } else if (name == "dropboxsize") {
    assignSize(dropBoxSize_, value);
  } else if (!setItemStyle(itemStyle_, name, value)) {
    CContainerUI::SetAttribute(name, value);
  }
}

bool CComboUI::SelectItem(int index, bool /*takeFocus*/, bool notify) {
  if (index < 0 || index >= GetCount()) return false;
  if (index == curSel_) return true;
  const int old = curSel_;
  curSel_ = index;
  if (notify) SendNotify("itemselect", curSel_, old);
  return true;
}

void CListLabelElementUI::SetAttribute(std::string_view name, std::string_view value) {
  if (name == "selected") {
    // Entries join their combo before their own attributes are applied, so the
    // combo can take the selection here.
    if (parseBoolean(value)) {
      Select();
    } else if (IsSelected()) {
      GetOwner()->ClearSelection();
    }
  } else {
    CControlUI::SetAttribute(name, value);
  }
}

CComboUI* CListLabelElementUI::GetOwner() const { return dynamic_cast<CComboUI*>(GetParent()); }

bool CListLabelElementUI::IsSelected() const {
  const CComboUI* owner = GetOwner();
  return owner && owner->GetCurSel() >= 0 && owner->GetItemAt(owner->GetCurSel()) == this;
}

bool CListLabelElementUI::Select() {
  CComboUI* owner = GetOwner();
  if (!owner) return false;
  // Selection from the document is the starting state, not a user's choice.
  return owner->SelectItem(owner->GetItemIndex(this), false, false);
}

}  // namespace qm::ui
