#include "toolkit/CControlUI.h"

#include "toolkit/CPaintManagerUI.h"
#include "toolkit/LayoutValues.h"

namespace qm::ui {

void assignInteger(int& field, std::string_view value) {
  if (const auto parsed = parseInteger(value)) field = *parsed;
}

void assignColor(UIColor& field, std::string_view value) {
  if (const auto parsed = parseColor(value)) field = *parsed;
}

void assignSize(UISize& field, std::string_view value) {
  if (const auto parsed = parseSize(value)) field = *parsed;
}

void assignRect(UIRect& field, std::string_view value) {
  if (const auto parsed = parseRect(value)) field = *parsed;
}

void assignImage(ImageDescriptor& field, std::string_view value) {
  if (auto parsed = parseImageDescriptor(value)) field = std::move(*parsed);
}

bool StateImages::set(std::string_view name, std::string_view value) {
  if (name == "normalimage") {
    assignImage(normal, value);
  } else if (name == "hotimage") {
    assignImage(hot, value);
  } else if (name == "pushedimage") {
    assignImage(pushed, value);
  } else if (name == "focusedimage") {
    assignImage(focused, value);
  } else if (name == "disabledimage") {
    assignImage(disabled, value);
  } else {
    return false;
  }
  return true;
}

bool CControlUI::SetBkImage(std::string_view descriptor) {
  auto parsed = parseImageDescriptor(descriptor);
  if (!parsed) return false;
  bkImage_ = std::move(*parsed);
  return true;
}

void CControlUI::ApplyAttributeList(std::string_view list) {
  for (const auto& [name, value] : parseAttributeList(list)) SetAttribute(name, value);
}

void CControlUI::SendNotify(const std::string& type, long wParam, long lParam) {
  if (manager_) manager_->SendNotify(this, type, wParam, lParam);
}

void CControlUI::DoPaint(cairo_t*, const UIRect&) {}

void CControlUI::DoEvent(TEventUI& event) {
  if (parent_) parent_->DoEvent(event);
}

CControlUI* CControlUI::FindControlAt(int x, int y) {
  if (!visible_ || !mouse_) return nullptr;
  const UIRect& rc = pos_rect_;
  return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom ? this : nullptr;
}

void CControlUI::SetAttribute(std::string_view name, std::string_view value) {
  if (name == "name") {
    name_ = std::string(value);
  } else if (name == "text") {
    SetText(std::string(value));
  } else if (name == "tooltip") {
    tooltip_ = std::string(value);
  } else if (name == "userdata") {
    userdata_ = std::string(value);
  } else if (name == "width") {
    if (const auto cx = parseInteger(value)) SetFixedWidth(*cx);
  } else if (name == "height") {
    if (const auto cy = parseInteger(value)) SetFixedHeight(*cy);
  } else if (name == "minwidth") {
    assignInteger(minWidth_, value);
  } else if (name == "minheight") {
    assignInteger(minHeight_, value);
  } else if (name == "maxwidth") {
    assignInteger(maxWidth_, value);
  } else if (name == "maxheight") {
    assignInteger(maxHeight_, value);
  } else if (name == "padding") {
    assignRect(padding_, value);
  } else if (name == "pos") {
    assignRect(pos_, value);
  } else if (name == "relativepos") {
    assignRect(relativePos_, value);
  } else if (name == "float") {
    float_ = parseBoolean(value);
  } else if (name == "bkcolor" || name == "bkcolor1") {
    assignColor(bkColor_, value);
  } else if (name == "bkcolor2") {
    assignColor(bkColor2_, value);
  } else if (name == "bkcolor3") {
    assignColor(bkColor3_, value);
  } else if (name == "bkimage") {
    assignImage(bkImage_, value);
  } else if (name == "bordersize") {
    // One width for every side, or four separate widths.
    if (const auto all = parseInteger(value)) {
      SetBorderSize(*all);
    } else {
      assignRect(border_, value);
    }
  } else if (name == "leftbordersize") {
    assignInteger(border_.left, value);
  } else if (name == "topbordersize") {
    assignInteger(border_.top, value);
  } else if (name == "rightbordersize") {
    assignInteger(border_.right, value);
  } else if (name == "bottombordersize") {
    assignInteger(border_.bottom, value);
  } else if (name == "borderstyle") {
    assignInteger(borderStyle_, value);
  } else if (name == "bordercolor") {
    assignColor(borderColor_, value);
  } else if (name == "focusbordercolor") {
    assignColor(focusBorderColor_, value);
  } else if (name == "borderround") {
    assignSize(borderRound_, value);
  } else if (name == "visible") {
    SetVisible(parseBoolean(value));
  } else if (name == "enabled") {
    SetEnabled(parseBoolean(value));
  } else if (name == "mouse") {
    mouse_ = parseBoolean(value);
  } else if (name == "keyboard") {
    keyboard_ = parseBoolean(value);
  } else if (name == "menu") {
    menu_ = parseBoolean(value);
  } else if (name == "colorhsl") {
    colorHsl_ = parseBoolean(value);
  } else if (name == "shortcut") {
    shortcut_ = firstCharacter(value);
  } else if (name == "virtualwnd") {
    virtualWnd_ = std::string(value);
  }
}

}  // namespace qm::ui
