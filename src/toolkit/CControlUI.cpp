/*
 * Implements the base control and the attribute helpers that subclasses share. The assign helpers
 * write a field only when its value parses, so a malformed attribute keeps the previous value.
 * Setters mostly return early when nothing changes, then either Invalidate, which repaints the
 * control's own rectangle, or NeedUpdate, which asks the manager for a new layout. DoPaint runs a
 * fixed sequence of Paint hooks inside a clip, and subclasses override the hooks. Events that are
 * not handled bubble to the parent, and the manager is told when a control is destroyed, hidden or
 * disabled.
 */
#include "toolkit/CControlUI.h"

#include "toolkit/CPaintManagerUI.h"
#include "toolkit/ImageDrawing.h"
#include "toolkit/LayoutValues.h"
#include "toolkit/PaintPrimitives.h"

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
  // Answers true for any of the five names, even when the value fails to parse, so the caller
  // stops dispatching.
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
  // Unlike the "bkimage" attribute, this reports failure and repaints on success.
  if (!parsed) return false;
  bkImage_ = std::move(*parsed);
  Invalidate();
  return true;
}

void CControlUI::ApplyAttributeList(std::string_view list) {
  // Pairs are applied in order, so a name given twice keeps its last value.
  for (const auto& [name, value] : parseAttributeList(list)) SetAttribute(name, value);
}

void CControlUI::SendNotify(const std::string& type, long wParam, long lParam) {
  // With no manager, the notification is dropped.
  if (manager_) manager_->SendNotify(this, type, wParam, lParam);
}

CControlUI::~CControlUI() {
  // Every destruction of a control attached to a manager is reported to that manager.
  if (manager_) manager_->ReapControl(this);
}

void CControlUI::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Invalidate();
}

void CControlUI::SetVisible(bool visible) {
  // Visibility changes layout, so this asks for an update rather than only a repaint.
  if (visible == visible_) return;
  // A control that goes away must not stay hot, pushed or focused.
  if (!visible && manager_) manager_->ForgetState(this);
  visible_ = visible;
  NeedUpdate();
}

void CControlUI::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  // Enabling changes only the look, so a repaint is enough.
  enabled_ = enabled;
  if (!enabled && manager_) manager_->ForgetState(this);
  Invalidate();
}

void CControlUI::SetFixedWidth(int cx) {
  // A negative width becomes 0, and EstimateSize then answers 0, which the plain container treats
  // as fill.
  cx = cx < 0 ? 0 : cx;
  if (cx == width_) return;
  width_ = cx;
  NeedUpdate();
}

void CControlUI::SetFixedHeight(int cy) {
  cy = cy < 0 ? 0 : cy;
  if (cy == height_) return;
  height_ = cy;
  NeedUpdate();
}

void CControlUI::SetPadding(const UIRect& padding) {
  padding_ = padding;
  NeedUpdate();
}

void CControlUI::SetBkColor(UIColor color) {
  bkColor_ = color;
  Invalidate();
}

void CControlUI::SetBorderSize(const UIRect& sides) {
  border_ = sides;
  Invalidate();
}

void CControlUI::SetBorderColor(UIColor color) {
  borderColor_ = color;
  Invalidate();
}

void CControlUI::SetPos(const UIRect& rc) {
  // The old rectangle is invalidated before the move and the new one after, so the vacated area is
  // repainted too.
  if (rc == rcItem_) return;
  Invalidate();
  rcItem_ = rc;
  Invalidate();
}

// The available size is ignored; the answer is the fixed size, 0 where none is set.
UISize CControlUI::EstimateSize(UISize) const { return UISize{width_, height_}; }

void CControlUI::NeedUpdate() {
  if (manager_) manager_->NeedUpdate();
}

void CControlUI::Invalidate() {
  if (!manager_ || !visible_) return;
  UIRect area = rcItem_;
  // Walks the ancestors: any hidden one cancels the repaint, and each one clips the area. Example:
  // {0,0,100,100} under a parent at {50,50,200,200} repaints {50,50,100,100}. The walk stops once
  // the area is empty.
  for (const CControlUI* up = parent_; up && !isEmpty(area); up = up->parent_) {
    if (!up->visible_) return;
    area = intersect(area, up->rcItem_);
  }
  if (!isEmpty(area)) manager_->Invalidate(area);
}

bool CControlUI::IsFocused() const { return manager_ && manager_->GetFocus() == this; }

void CControlUI::DoPaint(cairo_t* cr, const UIRect& paint) {
  if (isEmpty(intersect(paint, rcItem_))) return;
  cairo_save(cr);
  // The rounded clip is used only when both radii are positive.
  if (borderRound_.cx > 0 && borderRound_.cy > 0) {
    addRoundedRect(cr, rcItem_, borderRound_);
  } else {
    cairo_rectangle(cr, rcItem_.left, rcItem_.top, width(rcItem_), height(rcItem_));
  }
  cairo_clip(cr);
  // The order sets the stacking: background colour, background image, state image, text, then the
  // border on top.
  PaintBkColor(cr);
  PaintBkImage(cr);
  PaintStatusImage(cr);
  PaintText(cr);
  PaintBorder(cr);
  cairo_restore(cr);
}

void CControlUI::PaintBkColor(cairo_t* cr) { fillBackground(cr, rcItem_, bkColor_, bkColor2_, bkColor3_); }

void CControlUI::PaintBkImage(cairo_t* cr) { DrawImage(cr, bkImage_); }

void CControlUI::PaintStatusImage(cairo_t*) {}

void CControlUI::PaintText(cairo_t*) {}

void CControlUI::PaintBorder(cairo_t* cr) {
  // A focus border colour of 0 counts as unset.
  const UIColor color = IsFocused() && focusBorderColor_ != 0 ? focusBorderColor_ : borderColor_;
  strokeBorder(cr, rcItem_, border_, color, borderRound_);
}

bool CControlUI::DrawImage(cairo_t* cr, const ImageDescriptor& image) { return DrawImageAt(cr, image, rcItem_); }

bool CControlUI::DrawImageAt(cairo_t* cr, const ImageDescriptor& image, const UIRect& area) {
  // Without a manager, a file or a non-empty area, nothing is drawn and the answer is false.
  if (!manager_ || image.file.empty() || isEmpty(area)) return false;
  cairo_surface_t* surface = manager_->GetImage(image);
  if (!surface) return false;
  ImageDrawing how;
  // dest is an offset from the area's corner: area {10,20,110,70} with dest {5,5,25,25} gives
  // {15,25,35,45}. Without a source rectangle, the whole surface is used.
  how.dest = image.dest ? UIRect{area.left + image.dest->left, area.top + image.dest->top,
                                 area.left + image.dest->right, area.top + image.dest->bottom}
                        : area;
  how.source = image.source.value_or(
      UIRect{0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)});
  how.corner = image.corner;
  how.fade = image.fade;
  how.hole = image.hole;
  how.xtiled = image.xtiled;
  how.ytiled = image.ytiled;
  drawImage(cr, surface, how);
  return true;
}

void CControlUI::DoEvent(TEventUI& event) {
  // The base control handles no event itself; an event climbs until some ancestor's override takes
  // it, and at the root it is dropped.
  if (parent_) parent_->DoEvent(event);
}

CControlUI* CControlUI::FindControlAt(int x, int y) {
  // Hidden or mouse-disabled controls are ignored by hit-testing.
  if (!visible_ || !mouse_) return nullptr;
  return contains(rcItem_, x, y) ? this : nullptr;
}

// Names that match no branch are ignored, since the chain has no final else.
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
    // Width and height go through the setters, which clamp negatives and ask for layout; min and
    // max values, padding and pos are stored without asking.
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
      // Reached only when the value is not a single integer; a malformed rectangle leaves border_
      // unchanged.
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
    // Visible and enabled go through the setters, so the manager forgets any state the control
    // held.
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
