#include "toolkit/CEditUI.h"

#include "toolkit/LayoutValues.h"

namespace qm::ui {

void CEditUI::SetAttribute(std::string_view name, std::string_view value) {
  if (images_.set(name, value)) return;
  if (name == "readonly") {
    readOnly_ = parseBoolean(value);
  } else if (name == "password") {
    password_ = parseBoolean(value);
  } else if (name == "numberonly") {
    numberOnly_ = parseBoolean(value);
  } else if (name == "passwordchar") {
    if (!value.empty()) passwordChar_ = firstCharacter(value);
  } else if (name == "maxchar") {
    assignInteger(maxChar_, value);
  } else if (name == "tipvalue") {
    tipValue_ = std::string(value);
  } else if (name == "tipvaluecolor") {
    assignColor(tipValueColor_, value);
  } else if (name == "nativetextcolor") {
    assignColor(nativeTextColor_, value);
  } else if (name == "nativebkcolor") {
    assignColor(nativeBkColor_, value);
  } else {
    CLabelUI::SetAttribute(name, value);
  }
}

void CRichEditUI::SetAttribute(std::string_view name, std::string_view value) {
  struct BoolField { std::string_view name; bool CRichEditUI::*field; };
  static constexpr BoolField flags[] = {
      {"vscrollbar", &CRichEditUI::vscrollbar_},   {"autovscroll", &CRichEditUI::autoVScroll_},
      {"hscrollbar", &CRichEditUI::hscrollbar_},   {"autohscroll", &CRichEditUI::autoHScroll_},
      {"wanttab", &CRichEditUI::wantTab_},         {"wantreturn", &CRichEditUI::wantReturn_},
      {"wantctrlreturn", &CRichEditUI::wantCtrlReturn_}, {"rich", &CRichEditUI::rich_},
      {"multiline", &CRichEditUI::multiLine_},     {"readonly", &CRichEditUI::readOnly_},
      {"password", &CRichEditUI::password_}};
  for (const auto& flag : flags) {
    if (name == flag.name) {
      this->*flag.field = parseBoolean(value);
      return;
    }
  }
  if (images_.set(name, value)) return;
  if (name == "align") {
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
    CControlUI::SetAttribute(name, value);
  }
}

}  // namespace qm::ui
