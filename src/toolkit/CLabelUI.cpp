#include "toolkit/CLabelUI.h"

#include "toolkit/LayoutValues.h"

namespace qm::ui {
namespace {

// The extended label attributes; answers false when the name is not one of them.
bool setEffect(LabelEffects& effects, std::string_view name, std::string_view value) {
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
    if (name == f.name) return assignInteger(effects.*f.field, value), true;
  }
  for (const auto& f : colors) {
    if (name == f.name) return assignColor(effects.*f.field, value), true;
  }
  for (const auto& f : bools) {
    if (name == f.name) return effects.*f.field = parseBoolean(value), true;
  }
  if (name == "shadowoffset") return assignSize(effects.shadowOffset, value), true;
  return false;
}

}  // namespace

void CLabelUI::SetAttribute(std::string_view name, std::string_view value) {
  if (name == "align") {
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

}  // namespace qm::ui
