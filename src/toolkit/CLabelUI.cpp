/*
 * Parses the label's attributes, including effect attributes it only stores, and paints its text
 * through paintControlText. Each paint records whether the text fitted and where the links of its
 * markup landed. LinkAt answers from those recorded areas, and the hover highlight, the cursor and
 * the clicks all depend on it, so links only work after a paint. A click needs a press and a
 * release on the same link, and it sends "link" with that link's index.
 */
#include "toolkit/CLabelUI.h"

#include "toolkit/CPaintManagerUI.h"
#include "toolkit/LayoutValues.h"

namespace qm::ui {
namespace {

// The extended label attributes; answers false when the name is not one of them.
bool setEffect(LabelEffects& effects, std::string_view name, std::string_view value) {
  // Pointer-to-member tables let one loop per field type handle every effect name.
  struct IntField { std::string_view name; int LabelEffects::*field; };
  struct ColorField { std::string_view name; UIColor LabelEffects::*field; };
  struct BoolField { std::string_view name; bool LabelEffects::*field; };
  static constexpr IntField ints[] = {
      {"transshadow", &LabelEffects::transShadow},   {"transtext", &LabelEffects::transText},
      {"transshadow1", &LabelEffects::transShadow1}, {"transtext1", &LabelEffects::transText1},
      {"transstroke", &LabelEffects::transStroke},   {"gradientangle", &LabelEffects::gradientAngle},
      {"gradientlength", &LabelEffects::gradientLength}};
  static constexpr ColorField colors[] = {{"textcolor1", &LabelEffects::textColor1},
                                          {"textshadowcolora", &LabelEffects::textShadowColorA},
                                          {"textshadowcolorb", &LabelEffects::textShadowColorB},
                                          {"strokecolor", &LabelEffects::strokeColor}};
  static constexpr BoolField bools[] = {{"enabledeffect", &LabelEffects::enabledEffect},
                                        {"enabledstroke", &LabelEffects::enabledStroke},
                                        {"enabledshadow", &LabelEffects::enabledShadow},
                                        {"autocalcwidth", &LabelEffects::autoCalcWidth}};
  for (const auto& f : ints) {
    // The comma operator assigns, then returns true. A malformed value still counts as handled, so
    // the name never reaches CControlUI.
    if (name == f.name) return assignInteger(effects.*f.field, value), true;
  }
  for (const auto& f : colors) {
    if (name == f.name) return assignColor(effects.*f.field, value), true;
  }
  for (const auto& f : bools) {
    if (name == f.name) return effects.*f.field = parseBoolean(value), true;
  }
  // Parsed as a size; any other name answers false, and the label passes it on.
  if (name == "shadowoffset") return assignSize(effects.shadowOffset, value), true;
  return false;
}

}  // namespace

void CLabelUI::SetAttribute(std::string_view name, std::string_view value) {
  if (name == "align") {
    // An alignment that does not parse leaves the current one in place.
    if (const auto align = parseHorizontalAlign(value)) align_ = *align;
  } else if (name == "valign") {
    if (const auto valign = parseVerticalAlign(value)) valign_ = *valign;
  } else if (name == "endellipsis") {
    endEllipsis_ = parseBoolean(value);
  } else if (name == "font") {
    assignInteger(font_, value);
  } else if (name == "textcolor") {
    assignColor(textColor_, value);
  } else if (name == "disabledtextcolor") {
    assignColor(disabledTextColor_, value);
  } else if (name == "textpadding") {
    assignRect(textPadding_, value);
  } else if (name == "showhtml") {
    showHtml_ = parseBoolean(value);
  } else if (!setEffect(effects_, name, value)) {
    CControlUI::SetAttribute(name, value);
  }
}

void CLabelUI::SetTextColor(UIColor color) {
  textColor_ = color;
  Invalidate();
}

void CLabelUI::SetShowHtml(bool on) {
  showHtml_ = on;
  Invalidate();
}

// A disabled label uses its own disabled colour when it is not 0, then the window's default
// disabled colour, and the normal text colour when there is no manager.
UIColor CLabelUI::StateTextColor() const {
  if (IsEnabled()) return textColor_;
  if (disabledTextColor_ != 0) return disabledTextColor_;
  return GetManager() ? GetManager()->GetDefaultDisabledColor() : textColor_;
}

void CLabelUI::PaintText(cairo_t* cr) { DrawLabelText(cr, GetText(), StateTextColor()); }

void CLabelUI::DrawLabelText(cairo_t* cr, std::string_view text, UIColor color) {
  ControlTextSpec look;
  look.font = font_;
  look.color = color;
  look.markup = showHtml_;
  look.hoverLink = hoverLink_;
  look.format.align = align_;
  look.format.valign = valign_;
  look.format.singleLine = !multiLine_;
  look.format.wordBreak = multiLine_;
  look.format.endEllipsis = endEllipsis_;
  // The text box is the control rectangle shrunk by textPadding_.
  TextResult result = paintControlText(cr, GetManager(), ContentRect(textPadding_), text, look);
  textFits_ = result.fits;
  // The links are replaced on every paint, and there are none before the first paint.
  links_ = std::move(result.links);
}

int CLabelUI::LinkAt(int x, int y) const {
  // The first link whose area holds the point wins; the answer is -1 when none does.
  for (std::size_t i = 0; i < links_.size(); ++i) {
    if (contains(links_[i].area, x, y)) return static_cast<int>(i);
  }
  return -1;
}

CursorShape CLabelUI::GetCursor(int x, int y) const {
  return LinkAt(x, y) >= 0 ? CursorShape::Hand : CursorShape::Arrow;
}

void CLabelUI::DoEvent(TEventUI& event) {
  // Links react like buttons: a press on a link and the release on the same link.
  switch (event.type) {
    case UIEventType::MouseMove:
    case UIEventType::MouseEnter:
      // The hovered link index goes into the text spec, so the control repaints only when the
      // index changes.
      if (const int link = LinkAt(event.x, event.y); link != hoverLink_) {
        hoverLink_ = link;
        Invalidate();
      }
      break;
    case UIEventType::MouseLeave:
      if (hoverLink_ >= 0) {
        hoverLink_ = -1;
        Invalidate();
      }
      break;
    case UIEventType::ButtonDown:
      // A press on a link is used up; a press elsewhere reaches the base control.
      pressedLink_ = LinkAt(event.x, event.y);
      if (pressedLink_ >= 0) return;
      break;
    case UIEventType::ButtonUp: {
      // pressedLink_ is cleared before the check so that a later release cannot reuse it. Example:
      // a press on link 1 and a release on link 2 sends nothing but is still used up.
      const int pressed = pressedLink_;
      pressedLink_ = -1;
      if (pressed >= 0) {
        if (pressed == LinkAt(event.x, event.y)) SendNotify("link", pressed);
        return;
      }
      break;
    }
    default:
      break;
  }
  // Whatever is not used up goes to the base control, which passes on what it leaves alone to the
  // parent.
  CControlUI::DoEvent(event);
}

}  // namespace qm::ui
