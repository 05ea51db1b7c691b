// Controls that show a text: the label and the multi-line text control.
#pragma once

#include <string_view>

#include "toolkit/CControlUI.h"

namespace qm::ui {

// Label effects the format accepts; the skin uses none of them, painting ignores them.
struct LabelEffects {
  bool enabledEffect = false, enabledStroke = false, enabledShadow = false, autoCalcWidth = false;
  int transShadow = 0, transText = 0, transShadow1 = 0, transText1 = 0, transStroke = 0;
  int gradientAngle = 0, gradientLength = 0;
  UISize shadowOffset;
  UIColor textColor1 = 0, textShadowColorA = 0, textShadowColorB = 0, strokeColor = 0;
};

class CLabelUI : public CControlUI {
 public:
  std::string_view GetClass() const override { return "Label"; }
  void SetAttribute(std::string_view name, std::string_view value) override;

  HorizontalAlign GetAlign() const { return align_; }
  VerticalAlign GetVAlign() const { return valign_; }
  bool IsEndEllipsis() const { return endEllipsis_; }
  // Whether the text wraps over several lines.
  bool IsMultiLine() const { return multiLine_; }
  void SetMultiLine(bool multiLine) { multiLine_ = multiLine; }
  // Index into the window's font list; -1 is the window's default font.
  int GetFont() const { return font_; }
  void SetFont(int index) { font_ = index; }
  UIColor GetTextColor() const { return textColor_; }
  void SetTextColor(UIColor color) { textColor_ = color; }
  UIColor GetDisabledTextColor() const { return disabledTextColor_; }
  const UIRect& GetTextPadding() const { return textPadding_; }
  // Inline markup ({f n}, {c #rrggbb}, {a}, ...) in the text.
  bool IsShowHtml() const { return showHtml_; }
  void SetShowHtml(bool on) { showHtml_ = on; }
  const LabelEffects& GetEffects() const { return effects_; }

 protected:
  HorizontalAlign align_ = HorizontalAlign::Left;
  VerticalAlign valign_ = VerticalAlign::VCenter;
  bool multiLine_ = false;

 private:
  bool endEllipsis_ = false;
  int font_ = -1;
  UIColor textColor_ = 0, disabledTextColor_ = 0;
  UIRect textPadding_;
  bool showHtml_ = false;
  LabelEffects effects_;
};

// A text that starts at the top and wraps; links in its markup notify "link".
class CTextUI : public CLabelUI {
 public:
  CTextUI() {
    valign_ = VerticalAlign::Top;
    multiLine_ = true;
  }
  std::string_view GetClass() const override { return "Text"; }
};

}  // namespace qm::ui
