// Controls that show a text: the label and the multi-line text control.
#pragma once

#include <string_view>
#include <vector>

#include "toolkit/CControlUI.h"
#include "toolkit/ControlText.h"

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
  void SetTextColor(UIColor color);
  UIColor GetDisabledTextColor() const { return disabledTextColor_; }
  const UIRect& GetTextPadding() const { return textPadding_; }
  // Inline markup ({f n}, {c #rrggbb}, {a}, ...) in the text.
  bool IsShowHtml() const { return showHtml_; }
  void SetShowHtml(bool on);
  const LabelEffects& GetEffects() const { return effects_; }

  // What the last paint found: whether the text fitted its box, and where the links of
  // its markup landed (window coordinates).
  bool DidTextFit() const { return textFits_; }
  const std::vector<TextLink>& GetLinks() const { return links_; }
  // The link at (x, y), or -1.
  int LinkAt(int x, int y) const;

  void DoEvent(TEventUI& event) override;
  bool IsInteractiveAt(int x, int y) const override { return LinkAt(x, y) >= 0; }
  CursorShape GetCursor(int x, int y) const override;

 protected:
  void PaintText(cairo_t* cr) override;
  // The text colour for the control's state; labels know enabled and disabled.
  virtual UIColor StateTextColor() const;
  // Draws `text` in the label's box, font and format, keeping links and fit.
  void DrawLabelText(cairo_t* cr, std::string_view text, UIColor color);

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
  bool textFits_ = true;
  std::vector<TextLink> links_;
  int hoverLink_ = -1, pressedLink_ = -1;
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
