#include "toolkit/ControlText.h"

#include "toolkit/CPaintManagerUI.h"

namespace qm::ui {

TextStyle resolveTextStyle(const CPaintManagerUI* manager, const ControlTextSpec& spec) {
  TextStyle style;
  UIColor color = spec.color;
  if (manager) {
    if (const FontInfo* font = manager->GetFont(spec.font)) {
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
  style.markup = spec.markup;
  style.hoverLink = spec.hoverLink;
  style.format = spec.format;
  return style;
}

TextResult paintControlText(cairo_t* cr, const CPaintManagerUI* manager, const UIRect& box, std::string_view text,
                            const ControlTextSpec& spec) {
  if (text.empty() || isEmpty(box)) return TextResult{};
  return drawText(cr, box, text, resolveTextStyle(manager, spec));
}

}  // namespace qm::ui
