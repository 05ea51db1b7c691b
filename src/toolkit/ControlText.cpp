/*
 * Turns a control's text spec into a TextStyle, taking its font, default colour and link colours
 * from the window when a manager is given, and then draws the text with that style.
 */
#include "toolkit/ControlText.h"

#include "toolkit/CPaintManagerUI.h"

namespace qm::ui {

TextStyle resolveTextStyle(const CPaintManagerUI* manager, const ControlTextSpec& look) {
  TextStyle style;
  UIColor color = look.color;
  if (manager) {
    if (const FontInfo* font = manager->GetFont(look.font)) {
      style.font = *font;
    } else if (const FontInfo* fallback = manager->GetFont(-1)) {
      style.font = *fallback;
    }
    style.fonts = &manager->GetFonts();
    const WindowAttributes& window = manager->GetWindowAttributes();
    if (color == 0) color = window.defaultFontColor;
    style.linkColor = window.linkFontColor;
    style.linkHoverColor = window.linkHoverFontColor;
  }
  // Text colours are meant to be seen even when written with six digits (alpha 0).
  style.color = color == 0 ? 0xFF000000u : color | 0xFF000000u;
  style.markup = look.markup;
  style.hoverLink = look.hoverLink;
  style.format = look.format;
  return style;
}

TextResult paintControlText(cairo_t* cr, const CPaintManagerUI* manager, const UIRect& box, std::string_view text,
                            const ControlTextSpec& look) {
  // Empty text or an empty box draws nothing and returns an empty result.
  if (text.empty() || isEmpty(box)) return TextResult{};
  return drawText(cr, box, text, resolveTextStyle(manager, look));
}

}  // namespace qm::ui
