// Text entry controls: the single-line edit and the rich edit (the licence texts).
#pragma once

#include <string>
#include <string_view>

#include "toolkit/CLabelUI.h"

namespace qm::ui {

// A label underneath, so the edit reuses the label's font, colours, padding and text drawing.
class CEditUI : public CLabelUI {
 public:
  std::string_view GetClass() const override { return "Edit"; }
  void SetAttribute(std::string_view name, std::string_view value) override;

  bool IsReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  bool IsPasswordMode() const { return password_; }
  bool IsNumberOnly() const { return numberOnly_; }
  // One character (UTF-8); "*" unless the document says otherwise.
  const std::string& GetPasswordChar() const { return passwordChar_; }
  // Longest text the user may type.
  int GetMaxChar() const { return maxChar_; }
  const StateImages& GetStateImages() const { return images_; }
  const std::string& GetTipValue() const { return tipValue_; }
  UIColor GetTipValueColor() const { return tipValueColor_; }
  UIColor GetNativeEditTextColor() const { return nativeTextColor_; }
  UIColor GetNativeEditBkColor() const { return nativeBkColor_; }
  // The text as painted: the password character in place of each character in
  // password mode.
  std::string GetDisplayText() const;

  void DoEvent(TEventUI& event) override;
  // Takes the focus only when the base control's keyboard flag is on.
  bool IsFocusable() const override { return IsKeyboardEnabled(); }
  // Every point counts as interactive, so a press on the edit never drags the window.
  bool IsInteractiveAt(int, int) const override { return true; }
  CursorShape GetCursor(int, int) const override { return CursorShape::IBeam; }

 protected:
  void PaintStatusImage(cairo_t* cr) override;
  void PaintText(cairo_t* cr) override;

 private:
  // Set by MouseEnter and cleared by MouseLeave; it picks the hot state image.
  bool hot_ = false;
  bool readOnly_ = false, password_ = false, numberOnly_ = false;
  // Kept as a string so that it can hold a multi-byte UTF-8 character.
  std::string passwordChar_ = "*";
  // Only stored here and reported through GetMaxChar.
  int maxChar_ = 255;
  StateImages images_;
  std::string tipValue_;
  // A colour of 0 means unset; PaintText then draws the tip in the state text colour. The native
  // colours are only stored and reported.
  UIColor tipValueColor_ = 0, nativeTextColor_ = 0, nativeBkColor_ = 0;
};

// Derives from CControlUI directly and keeps its own font, colour, alignment and padding instead
// of the label's.
class CRichEditUI : public CControlUI {
 public:
  std::string_view GetClass() const override { return "RichEdit"; }
  void SetAttribute(std::string_view name, std::string_view value) override;

  bool HasVScrollBar() const { return vscrollbar_; }
  bool HasHScrollBar() const { return hscrollbar_; }
  bool IsAutoVScroll() const { return autoVScroll_; }
  bool IsAutoHScroll() const { return autoHScroll_; }
  bool IsWantTab() const { return wantTab_; }
  bool IsWantReturn() const { return wantReturn_; }
  bool IsWantCtrlReturn() const { return wantCtrlReturn_; }
  bool IsRich() const { return rich_; }
  bool IsMultiLine() const { return multiLine_; }
  bool IsReadOnly() const { return readOnly_; }
  bool IsPasswordMode() const { return password_; }
  HorizontalAlign GetAlign() const { return align_; }
  int GetFont() const { return font_; }
  UIColor GetTextColor() const { return textColor_; }
  int GetMaxChar() const { return maxChar_; }
  const StateImages& GetStateImages() const { return images_; }
  const UIRect& GetTextPadding() const { return textPadding_; }
  const std::string& GetTipValue() const { return tipValue_; }
  UIColor GetTipValueColor() const { return tipValueColor_; }

  // How far the text is scrolled up, in pixels.
  int GetScrollOffset() const { return scrollOffset_; }
  // Scrolls the text with the wheel when multi-line.
  void DoEvent(TEventUI& event) override;

 protected:
  void PaintStatusImage(cairo_t* cr) override;
  void PaintText(cairo_t* cr) override;

 private:
  // Shared by measuring and painting so that both lay the text out alike.
  ControlTextSpec TextSpec() const;

  // Set only by DoEvent, which clamps it between 0 and the text's overflow at that moment.
  int scrollOffset_ = 0;
  bool vscrollbar_ = false, hscrollbar_ = false, autoVScroll_ = false, autoHScroll_ = false;
  // Stored and reported only; nothing here reads them.
  bool wantTab_ = true, wantReturn_ = true, wantCtrlReturn_ = true;
  bool rich_ = true, multiLine_ = true, readOnly_ = false, password_ = false;
  HorizontalAlign align_ = HorizontalAlign::Left;
  // -1 asks for the window's default font.
  int font_ = -1;
  UIColor textColor_ = 0;
  // 32 * 1024 = 32768 characters unless the document sets "maxchar".
  int maxChar_ = 32 * 1024;
  StateImages images_;
  UIRect textPadding_;
  std::string tipValue_;
  UIColor tipValueColor_ = 0;
};

}  // namespace qm::ui
