/*
 * Implements buttons and options. DoEvent turns mouse and key events into the hot_, pushed_ and
 * captured_ flags, and it calls Activate on a click or on Space or Return. Activate sends "click"
 * and may then select a bound tab page. The paint and text-colour methods pick an image or colour
 * from those flags, falling back to plainer states. COptionUI adds a selected state; selecting a
 * grouped option unselects the group's other options anywhere under the same root control.
 */
#include "toolkit/CButtonUI.h"

#include "toolkit/CContainerUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CTabLayoutUI.h"
#include "toolkit/LayoutValues.h"
#include "toolkit/PaintPrimitives.h"

namespace qm::ui {
namespace {

// An unparseable descriptor returns false and leaves the old image in place; only a successful
// change repaints.
bool replaceImage(CControlUI& control, ImageDescriptor& field, std::string_view descriptor) {
  auto parsed = parseImageDescriptor(descriptor);
  if (!parsed) return false;
  field = std::move(*parsed);
  control.Invalidate();
  return true;
}

// Unselects every other option of `group` in the subtree below `control`.
void unselectGroup(CControlUI& control, const std::string& group, const COptionUI* keep) {
  if (auto* option = dynamic_cast<COptionUI*>(&control)) {
    if (option != keep && option->GetGroup() == group && option->IsSelected()) option->Selected(false, false);
  }
  // Recurses into every container, so options inside nested layouts are reached too.
  if (CContainerUI* container = control.AsContainer()) {
    for (int i = 0; i < container->GetCount(); ++i) unselectGroup(*container->GetItemAt(i), group, keep);
  }
}

}  // namespace

bool CButtonUI::SetNormalImage(std::string_view d) { return replaceImage(*this, images_.normal, d); }
bool CButtonUI::SetHotImage(std::string_view d) { return replaceImage(*this, images_.hot, d); }
bool CButtonUI::SetPushedImage(std::string_view d) { return replaceImage(*this, images_.pushed, d); }
bool CButtonUI::SetDisabledImage(std::string_view d) { return replaceImage(*this, images_.disabled, d); }

void CButtonUI::DoEvent(TEventUI& event) {
  // A disabled button still handles MouseLeave, so hot_ is cleared if the pointer leaves while it
  // is disabled; every other event goes to the label.
  if (!IsEnabled() && event.type != UIEventType::MouseLeave) {
    CLabelUI::DoEvent(event);
    return;
  }
  const bool inside = contains(GetPos(), event.x, event.y);
  switch (event.type) {
    case UIEventType::MouseEnter:
      hot_ = true;
      Invalidate();
      return;
    case UIEventType::MouseLeave:
      hot_ = false;
      Invalidate();
      return;
    case UIEventType::ButtonDown:
    case UIEventType::DoubleClick:
      // Only button 1 presses the button; other buttons fall through to CLabelUI.
      if (event.button != 1) break;
      captured_ = pushed_ = true;
      Invalidate();
      return;
    case UIEventType::MouseMove:
      // While captured, pushed_ follows whether the pointer is over the button: dragging off shows
      // it released, and dragging back shows it pressed again.
      if (captured_ && pushed_ != inside) {
        pushed_ = inside;
        Invalidate();
      }
      return;
    case UIEventType::ButtonUp: {
      // A release without a press on this button is ignored.
      if (!captured_) return;
      captured_ = pushed_ = false;
      Invalidate();
      // A click is a release over the button after a press on it. The handler may
      // destroy the button: nothing of it is touched afterwards.
      if (inside) Activate();
      return;
    }
    case UIEventType::KeyDown:
      if (event.key == UIKey::Space || event.key == UIKey::Return) {
        Activate();
        return;
      }
      break;
    case UIEventType::SetFocus:
    case UIEventType::KillFocus:
      Invalidate();
      return;
    default:
      break;
  }
  CLabelUI::DoEvent(event);
}

bool CButtonUI::Activate() {
  if (!IsEnabled() || !IsVisible()) return false;
  // The token is taken before the notification, so a handler that destroys the button can be
  // detected and no member is read after that.
  const LifeToken alive = GetLifeToken();
  SendNotify("click");
  // A negative bindTabIndex_ or an empty name means no binding. The call still returns true, since
  // the click was sent; false comes only from a disabled or hidden button.
  if (alive.expired() || bindTabIndex_ < 0 || bindTabLayoutName_.empty() || !GetManager()) return true;
  // A control of that name that is not a tab layout is ignored.
  if (auto* tabs = dynamic_cast<CTabLayoutUI*>(GetManager()->FindControl(bindTabLayoutName_))) {
    tabs->SelectItem(bindTabIndex_);
  }
  return true;
}

// Falls back step by step. A pushed button with no pushed image but a hot one shows the hot image,
// and a disabled one with no disabled image shows the normal image.
const ImageDescriptor& CButtonUI::PickStateImage(const StateImages& images) const {
  if (!IsEnabled()) return images.disabled.empty() ? images.normal : images.disabled;
  if (IsPushed() && !images.pushed.empty()) return images.pushed;
  if ((hot_ || IsPushed()) && !images.hot.empty()) return images.hot;
  if (IsFocused() && !images.focused.empty()) return images.focused;
  return images.normal;
}

void CButtonUI::PaintBkColor(cairo_t* cr) {
  // A colour of 0 counts as unset, here and in the text colours.
  if (IsEnabled() && (hot_ || IsPushed()) && hotBkColor_ != 0) {
    fillColor(cr, GetPos(), hotBkColor_);
    return;
  }
  CLabelUI::PaintBkColor(cr);
}

void CButtonUI::PaintStatusImage(cairo_t* cr) {
  DrawImage(cr, PickStateImage(images_));
  // The hot foreground image replaces the normal one only while the button is enabled and hot, not
  // when it is merely pushed.
  const ImageDescriptor& fore = IsEnabled() && hot_ && !hotForeImage_.empty() ? hotForeImage_ : foreImage_;
  DrawImage(cr, fore);
}

UIColor CButtonUI::StateTextColor() const {
  if (!IsEnabled()) return CLabelUI::StateTextColor();
  if (IsPushed() && pushedTextColor_ != 0) return pushedTextColor_;
  if ((hot_ || IsPushed()) && hotTextColor_ != 0) return hotTextColor_;
  if (IsFocused() && focusedTextColor_ != 0) return focusedTextColor_;
  return GetTextColor();
}

void CButtonUI::SetAttribute(std::string_view name, std::string_view value) {
  // images_.set claims the state-image names first, so they never reach the checks below; names
  // matched nowhere go to CLabelUI.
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
    // Selecting from markup sends no notification, but it still unselects the group's other
    // options in whatever tree the option belongs to at that moment.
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
  // The walk starts from the root of the tree, so members of the group in other containers are
  // unselected too.
  if (selected_ && !group_.empty()) {
    CControlUI* top = this;
    while (top->GetParent()) top = top->GetParent();
    unselectGroup(*top, group_, this);
  }
  // Selecting always tells the window, even an option already selected: the slide
  // show relies on it to re-arm its timer. Options unselected by their group do not.
  if (changed) Invalidate();
  if (notify && (selected || changed)) SendNotify("selectchanged");
}

bool COptionUI::Activate() {
  const LifeToken alive = GetLifeToken();
  if (!CButtonUI::Activate()) return false;
  // The click handler may have destroyed the option (a window closing).
  if (alive.expired()) return true;
  // A click always selects a grouped option; an ungrouped one toggles.
  Selected(group_.empty() ? !selected_ : true);
  return true;
}

void COptionUI::PaintBkColor(cairo_t* cr) {
  if (selected_ && selectedBkColor_ != 0) {
    fillColor(cr, GetPos(), selectedBkColor_);
    return;
  }
  CButtonUI::PaintBkColor(cr);
}

void COptionUI::PaintStatusImage(cairo_t* cr) {
  if (!selected_ || selectedImage_.empty()) {
    CButtonUI::PaintStatusImage(cr);
    return;
  }
  // The disabled and focused slots are empty, so a disabled selected option shows selectedImage_
  // and focus changes nothing.
  const StateImages selectedImages{selectedImage_, selectedHotImage_, selectedPushedImage_, ImageDescriptor{},
                                   ImageDescriptor{}};
  const ImageDescriptor& image = PickStateImage(selectedImages);
  DrawImage(cr, image.empty() ? selectedImage_ : image);
  // The selected foreground image, when set, replaces the button's foreground image rather than
  // drawing over it.
  DrawImage(cr, selectedForeImage_.empty() ? GetForeImage() : selectedForeImage_);
}

UIColor COptionUI::StateTextColor() const {
  // Takes precedence over the hot, pushed and focused colours, but not while the option is
  // disabled.
  if (IsEnabled() && selected_ && selectedTextColor_ != 0) return selectedTextColor_;
  return CButtonUI::StateTextColor();
}

}  // namespace qm::ui
