/*
 * Implements the closed drop-down control and the entries it holds. An attribute goes first to the
 * state images, then to the combo's own keys, then to the item style that all entries share, and
 * last to the container. The selection lives only in the combo, as an index into its children, and
 * each entry finds out whether it is selected by asking its parent combo. Layout, painting and
 * hit-testing skip the container versions, so the combo never places or draws its entries; opening
 * the list is left to the window's host through showDropDown.
 */
#include "toolkit/CComboUI.h"

#include "toolkit/CPaintManagerUI.h"
#include "toolkit/ControlText.h"
#include "toolkit/LayoutValues.h"

namespace qm::ui {
namespace {

// Answers false for any name that is not an item key, so the caller can pass it on. A malformed
// value leaves the style field unchanged, because each assign helper writes only a value that
// parsed.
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
  // StateImages::set answers true for any of its five names, even when the value is malformed, so
  // those names never fall through to the container.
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
  // The range check comes before the equality test, so -1 is rejected even when nothing is
  // selected. Example: with curSel_ 2, SelectItem(4) repaints and sends "itemselect" with 4 and 2;
  // SelectItem(2) answers true and sends nothing.
  if (index < 0 || index >= GetCount()) return false;
  if (index == curSel_) return true;
  const int old = curSel_;
  curSel_ = index;
  Invalidate();
  if (notify) SendNotify("itemselect", curSel_, old);
  return true;
}

void CComboUI::ClearSelection() {
  // Repaints even when nothing was selected.
  curSel_ = -1;
  Invalidate();
}

std::vector<int> CComboUI::GetVisibleItems() const {
  // The results are positions in the child list, so hidden entries leave gaps: with entry 1 hidden
  // out of three, the result is {0, 2}.
  std::vector<int> shown;
  for (int i = 0; i < GetCount(); ++i) {
    if (GetItemAt(i)->IsVisible()) shown.push_back(i);
  }
  return shown;
}

std::string CComboUI::GetCurrentText() const {
  // GetItemAt gives null for -1, so no selection shows empty text.
  const CControlUI* item = GetItemAt(curSel_);
  return item ? item->GetText() : std::string();
}

// Because CContainerUI::SetPos is bypassed, LayoutItems never runs and the entries keep whatever
// rectangles they had.
void CComboUI::SetPos(const UIRect& rc) { CControlUI::SetPos(rc); }

void CComboUI::DoPaint(cairo_t* cr, const UIRect& paint) { CControlUI::DoPaint(cr, paint); }

CControlUI* CComboUI::FindControlAt(int x, int y) { return CControlUI::FindControlAt(x, y); }

void CComboUI::PaintStatusImage(cairo_t* cr) {
  const ImageDescriptor* image = &images_.normal;
  // A disabled combo with no disabled image shows the normal one, never hot or focused. When
  // enabled, hot wins over focused.
  if (!IsEnabled()) {
    if (!images_.disabled.empty()) image = &images_.disabled;
  } else if (hot_ && !images_.hot.empty()) {
    image = &images_.hot;
  } else if (IsFocused() && !images_.focused.empty()) {
    image = &images_.focused;
  }
  DrawImage(cr, *image);
}

// The closed combo shows its entry as the list draws it: item font, colour, alignment.
void CComboUI::PaintText(cairo_t* cr) {
  ControlTextSpec look;
  look.font = itemStyle_.font;
  // A disabled text colour of 0 counts as unset, so a disabled combo then keeps the normal item
  // colour.
  look.color = IsEnabled() || itemStyle_.disabledTextColor == 0 ? itemStyle_.textColor : itemStyle_.disabledTextColor;
  look.markup = itemStyle_.showHtml;
  look.format.align = itemStyle_.align;
  look.format.endEllipsis = true;
  paintControlText(cr, GetManager(), ContentRect(textPadding_), GetCurrentText(), look);
}

bool CComboUI::Activate() {
  if (!IsEnabled() || !IsVisible()) return false;
  // A handler of "dropdown" may destroy this combo; the token shows this, and after that no member
  // is touched.
  const LifeToken alive = GetLifeToken();
  SendNotify("dropdown");
  if (alive.expired()) return true;
  // With no manager or host, only the notification happens.
  if (CPaintManagerUI* manager = GetManager(); manager && manager->GetHost()) manager->GetHost()->showDropDown(this);
  return true;
}

// Moves the selection to the next visible entry up or down; false at either end.
bool CComboUI::StepSelection(int direction) {
  // Example: curSel_ 1, entry 2 hidden, entry 3 visible: Down selects 3 and notifies. From -1,
  // Down starts at 0, while Up starts at -2, so the loop never runs and the answer is false.
  for (int i = curSel_ + direction; i >= 0 && i < GetCount(); i += direction) {
    if (GetItemAt(i)->IsVisible()) return SelectItem(i);
  }
  return false;
}

void CComboUI::DoEvent(TEventUI& event) {
  // A disabled combo skips the container's wheel handling too, and every event goes straight to
  // its parent.
  if (!IsEnabled()) {
    CControlUI::DoEvent(event);
    return;
  }
  switch (event.type) {
    case UIEventType::MouseEnter:
    case UIEventType::MouseLeave:
      hot_ = event.type == UIEventType::MouseEnter;
      Invalidate();
      return;
    case UIEventType::ButtonDown:
      // The list opens on the press, as users of such lists expect.
      if (event.button == 1) Activate();
      return;
    // Release and double click are swallowed so that they do not bubble to the parent.
    case UIEventType::ButtonUp:
    case UIEventType::DoubleClick:
      return;
    case UIEventType::KeyDown:
      if (event.key == UIKey::Up || event.key == UIKey::Down) {
        StepSelection(event.key == UIKey::Up ? -1 : 1);
        return;
      }
      if (event.key == UIKey::Space || event.key == UIKey::Return) {
        Activate();
        return;
      }
      // Other keys reach CContainerUI::DoEvent, which passes them up to the parent.
      break;
    case UIEventType::SetFocus:
    case UIEventType::KillFocus:
      Invalidate();
      return;
    default:
      break;
  }
  CContainerUI::DoEvent(event);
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

// Null both when there is no parent and when the parent is not a combo.
CComboUI* CListLabelElementUI::GetOwner() const { return dynamic_cast<CComboUI*>(GetParent()); }

bool CListLabelElementUI::IsSelected() const {
  const CComboUI* owner = GetOwner();
  // Compares by identity with the child at curSel_, so no flag on the entry can disagree with the
  // combo.
  return owner && owner->GetCurSel() >= 0 && owner->GetItemAt(owner->GetCurSel()) == this;
}

bool CListLabelElementUI::Select() {
  CComboUI* owner = GetOwner();
  if (!owner) return false;
  // Selection from the document is the starting state, not a user's choice.
  return owner->SelectItem(owner->GetItemIndex(this), false, false);
}

}  // namespace qm::ui
