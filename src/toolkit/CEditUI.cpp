/*
 * Parses the attributes of the single-line edit and the rich edit, paints them and handles their
 * events. CEditUI tries its state images first, then its own names, and hands the rest to
 * CLabelUI. CRichEditUI tries a table of boolean flags, then images, then its own names, and hands
 * the rest to CControlUI. The single-line edit does no typing of its own: on focus it asks the
 * host to lay its native entry over the control, and it paints only the text, the password
 * characters or the tip. The rich edit paints its text clipped to the padded content area and
 * scrolls it with the wheel.
 */
#include "toolkit/CEditUI.h"

#include <algorithm>

#include "toolkit/CPaintManagerUI.h"
#include "toolkit/LayoutValues.h"

namespace qm::ui {

// State image names are tried first, so "normalimage" and the like never reach the label or the
// base control.
void CEditUI::SetAttribute(std::string_view name, std::string_view value) {
  if (images_.set(name, value)) return;
  if (name == "readonly") {
    readOnly_ = parseBoolean(value);
  } else if (name == "password") {
    password_ = parseBoolean(value);
  } else if (name == "numberonly") {
    numberOnly_ = parseBoolean(value);
  } else if (name == "passwordchar") {
    // An empty value keeps the current password character; otherwise the character comes from the
    // start of the value through firstCharacter.
    if (!value.empty()) passwordChar_ = firstCharacter(value);
  } else if (name == "maxchar") {
    assignInteger(maxChar_, value);
  } else if (name == "tipvalue") {
    // Taken as written; an empty value clears the tip, and PaintText then draws nothing for an
    // empty, unfocused edit.
    tipValue_ = std::string(value);
  } else if (name == "tipvaluecolor") {
    assignColor(tipValueColor_, value);
  } else if (name == "nativetextcolor") {
    assignColor(nativeTextColor_, value);
  } else if (name == "nativebkcolor") {
    assignColor(nativeBkColor_, value);
  } else {
    // Names the edit does not know go to the label, which handles the text attributes and passes
    // its own unknowns on to CControlUI.
    CLabelUI::SetAttribute(name, value);
  }
}

void CRichEditUI::SetAttribute(std::string_view name, std::string_view value) {
  // Pointer-to-member table: each flag name maps straight to the boolean it sets, so one loop
  // handles every flag.
  struct BoolField { std::string_view name; bool CRichEditUI::*field; };
  static constexpr BoolField flags[] = {
      {"vscrollbar", &CRichEditUI::vscrollbar_},   {"autovscroll", &CRichEditUI::autoVScroll_},
      {"hscrollbar", &CRichEditUI::hscrollbar_},   {"autohscroll", &CRichEditUI::autoHScroll_},
      {"wanttab", &CRichEditUI::wantTab_},         {"wantreturn", &CRichEditUI::wantReturn_},
      {"wantctrlreturn", &CRichEditUI::wantCtrlReturn_}, {"rich", &CRichEditUI::rich_},
      {"multiline", &CRichEditUI::multiLine_},     {"readonly", &CRichEditUI::readOnly_},
      {"password", &CRichEditUI::password_}};
  // The flags are checked before images and the other names, so "readonly" and "password" are
  // settled here and return early.
  for (const auto& flag : flags) {
    if (name == flag.name) {
      this->*flag.field = parseBoolean(value);
      return;
    }
  }
  if (images_.set(name, value)) return;
  if (name == "align") {
    // An align that does not parse leaves align_ unchanged.
    if (const auto align = parseHorizontalAlign(value)) align_ = *align;
  } else if (name == "font") {
    assignInteger(font_, value);
  } else if (name == "textcolor") {
    assignColor(textColor_, value);
  } else if (name == "maxchar") {
    assignInteger(maxChar_, value);
  } else if (name == "textpadding") {
    assignRect(textPadding_, value);
  } else if (name == "tipvalue") {
    tipValue_ = std::string(value);
  } else if (name == "tipvaluecolor") {
    assignColor(tipValueColor_, value);
  } else {
    // The rich edit derives from CControlUI directly, so the remaining names skip the label's
    // attributes.
    CControlUI::SetAttribute(name, value);
  }
}

std::string CEditUI::GetDisplayText() const {
  if (!password_) return GetText();
  std::string shown;
  // Counts characters by skipping UTF-8 continuation bytes (10xxxxxx): "añ" is the bytes 0x61 0xC3
  // 0xB1, and 0xB1 & 0xC0 == 0x80, so it becomes "**".
  for (const unsigned char c : GetText()) {
    if ((c & 0xC0) != 0x80) shown += passwordChar_;  // one per UTF-8 character
  }
  return shown;
}

void CEditUI::DoEvent(TEventUI& event) {
  switch (event.type) {
    case UIEventType::MouseEnter:
    case UIEventType::MouseLeave:
      // hot_ picks the hot state image in PaintStatusImage, so the control repaints on every
      // change.
      hot_ = event.type == UIEventType::MouseEnter;
      Invalidate();
      return;
    case UIEventType::SetFocus:
    case UIEventType::KillFocus:
      // Typing, selection and input methods happen in the host's native entry, laid
      // over the edit while it has the focus.
      if (CPaintManagerUI* manager = GetManager(); manager && manager->GetHost()) {
        // Passing this shows the native entry over the edit, and nullptr hides it. Without a
        // manager or host, the edit only repaints.
        manager->GetHost()->showTextEntry(event.type == UIEventType::SetFocus ? this : nullptr);
      }
      Invalidate();
      return;
    case UIEventType::ButtonDown:
    case UIEventType::ButtonUp:
    case UIEventType::DoubleClick:
      // Presses are swallowed, so they never reach the label's link handling or the parent.
      return;
    default:
      // Everything else, mouse moves included, goes to the label's link handling.
      CLabelUI::DoEvent(event);
  }
}

// The order of priority is disabled, then focused, then hot, then normal. A state without its
// image falls back to normal, so a disabled edit with no disabled image paints normal even when
// focused.
void CEditUI::PaintStatusImage(cairo_t* cr) {
  const ImageDescriptor* image = &images_.normal;
  if (!IsEnabled()) {
    if (!images_.disabled.empty()) image = &images_.disabled;
  } else if (IsFocused() && !images_.focused.empty()) {
    image = &images_.focused;
  } else if (hot_ && !images_.hot.empty()) {
    image = &images_.hot;
  }
  DrawImage(cr, *image);
}

void CEditUI::PaintText(cairo_t* cr) {
  // The tip shows only while the edit is empty and unfocused. An empty focused edit draws its
  // empty display text instead.
  if (GetText().empty() && !IsFocused()) {
    // A tip colour of 0 counts as unset and falls back to the state text colour.
    if (!tipValue_.empty()) DrawLabelText(cr, tipValue_, tipValueColor_ != 0 ? tipValueColor_ : StateTextColor());
    return;
  }
  DrawLabelText(cr, GetDisplayText(), StateTextColor());
}

// Measuring and painting both use this spec, so they agree. The text is top-aligned, wraps exactly
// when multiLine_ is set, and reads markup when rich_ is set.
ControlTextSpec CRichEditUI::TextSpec() const {
  ControlTextSpec look;
  look.font = font_;
  look.color = textColor_;
  look.markup = rich_;
  look.format.align = align_;
  look.format.valign = VerticalAlign::Top;
  look.format.singleLine = !multiLine_;
  look.format.wordBreak = multiLine_;
  return look;
}

void CRichEditUI::PaintStatusImage(cairo_t* cr) {
  // The disabled image is used only when the control is disabled and that image is not empty.
  DrawImage(cr, IsEnabled() || images_.disabled.empty() ? images_.normal : images_.disabled);
}

void CRichEditUI::PaintText(cairo_t* cr) {
  const UIRect view = ContentRect(textPadding_);
  // Nothing is drawn when the padding leaves no area or there is no text.
  if (isEmpty(view) || GetText().empty()) return;
  // The text runs from the top of the view, moved up by the scroll offset; the
  // control's clip hides what lies outside.
  const TextResult measured =
      measureText(GetText(), resolveTextStyle(GetManager(), TextSpec()), width(view));
  // The box starts scrollOffset_ above the view and is at least as tall as the view. Example: with
  // view top 100, view height 50, text height 120 and offset 30, the box runs from 70 to 190.
  const UIRect box{view.left, view.top - scrollOffset_, view.right,
                   view.top - scrollOffset_ + std::max(height(view), measured.extent.cy)};
  // Save and restore keep the clip from reaching the later painting steps, such as the border.
  cairo_save(cr);
  cairo_rectangle(cr, view.left, view.top, width(view), height(view));
  cairo_clip(cr);
  paintControlText(cr, GetManager(), box, GetText(), TextSpec());
  cairo_restore(cr);
}

void CRichEditUI::DoEvent(TEventUI& event) {
  // Only the wheel on a multi-line edit scrolls; other events, and the wheel on a single-line
  // edit, go to the base control.
  if (event.type != UIEventType::ScrollWheel || !multiLine_) {
    CControlUI::DoEvent(event);
    return;
  }
  const UIRect view = ContentRect(textPadding_);
  const TextResult measured = measureText(GetText(), resolveTextStyle(GetManager(), TextSpec()), width(view));
  // The range is how far the text overflows the view, and 0 when it fits, so the offset then stays
  // 0.
  const int range = std::max(0, measured.extent.cy - height(view));
  const FontInfo* font = GetManager() ? GetManager()->GetFont(font_) : nullptr;
  // One wheel notch moves the font size plus 8 pixels, or 20 when no font is found.
  const int step = (font ? font->size : 12) + 8;
  // A positive delta scrolls back toward the top. Example: from offset 10 with step 20, 10 - 20 =
  // -10, which clamps to 0.
  const int offset = std::clamp(scrollOffset_ + (event.wheelDelta > 0 ? -step : step), 0, range);
  // A repaint happens only on a real change. The wheel event is used up either way and never
  // reaches the parent.
  if (offset != scrollOffset_) {
    scrollOffset_ = offset;
    Invalidate();
  }
}

}  // namespace qm::ui
