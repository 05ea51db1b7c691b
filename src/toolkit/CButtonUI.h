// Clickable text controls: the button with its state images, the option that stays
// selected (one per group), and the check box.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/CLabelUI.h"

namespace qm::ui {

class CButtonUI : public CLabelUI {
 public:
  CButtonUI() { align_ = HorizontalAlign::Center; }
  std::string_view GetClass() const override { return "Button"; }
  void SetAttribute(std::string_view name, std::string_view value) override;

  const StateImages& GetStateImages() const { return images_; }
  const ImageDescriptor& GetNormalImage() const { return images_.normal; }
  const ImageDescriptor& GetHotImage() const { return images_.hot; }
  const ImageDescriptor& GetPushedImage() const { return images_.pushed; }
  const ImageDescriptor& GetFocusedImage() const { return images_.focused; }
  const ImageDescriptor& GetDisabledImage() const { return images_.disabled; }
  const ImageDescriptor& GetForeImage() const { return foreImage_; }
  const ImageDescriptor& GetHotForeImage() const { return hotForeImage_; }
  // Each answers false, with no change, for a malformed descriptor.
  bool SetNormalImage(std::string_view descriptor);
  bool SetHotImage(std::string_view descriptor);
  bool SetPushedImage(std::string_view descriptor);
  bool SetDisabledImage(std::string_view descriptor);

  UIColor GetHotBkColor() const { return hotBkColor_; }
  UIColor GetHotTextColor() const { return hotTextColor_; }
  UIColor GetPushedTextColor() const { return pushedTextColor_; }
  UIColor GetFocusedTextColor() const { return focusedTextColor_; }
  // -1 when the button selects no page.
  int GetBindTabIndex() const { return bindTabIndex_; }
  const std::string& GetBindTabLayoutName() const { return bindTabLayoutName_; }

  // Pointer state: under the pointer, and pressed (captured and the pointer still over
  // it).
  bool IsHot() const { return hot_; }
  bool IsPushed() const { return captured_ && pushed_; }

  void DoEvent(TEventUI& event) override;
  bool IsFocusable() const override { return IsKeyboardEnabled(); }
  bool IsInteractiveAt(int, int) const override { return true; }
  CursorShape GetCursor(int, int) const override { return CursorShape::Hand; }
  // Notifies "click" (and selects the bound tab page). False when disabled.
  bool Activate() override;

 protected:
  void PaintBkColor(cairo_t* cr) override;
  void PaintStatusImage(cairo_t* cr) override;
  UIColor StateTextColor() const override;
  // The state image a button draws now: the first one set among disabled, pushed, hot
  // and focused as they apply, else the normal one.
  const ImageDescriptor& PickStateImage(const StateImages& images) const;

 private:
  StateImages images_;
  ImageDescriptor foreImage_, hotForeImage_;
  UIColor hotBkColor_ = 0, hotTextColor_ = 0, pushedTextColor_ = 0, focusedTextColor_ = 0;
  int bindTabIndex_ = -1;
  std::string bindTabLayoutName_;
  bool hot_ = false, pushed_ = false, captured_ = false;
};

class COptionUI : public CButtonUI {
 public:
  std::string_view GetClass() const override { return "Option"; }
  void SetAttribute(std::string_view name, std::string_view value) override;

  const std::string& GetGroup() const { return group_; }
  bool IsSelected() const { return selected_; }
  // Selecting an option of a group unselects the others of that group in the same
  // tree, silently. With notify, "selectchanged" is sent on every selection (also of
  // an option already selected) and when an option is unselected.
  void Selected(bool selected, bool notify = true);
  // "click" first, then the change: a grouped option selects itself, a lone one (a
  // check box) toggles. The window's handler reads the state before the change.
  bool Activate() override;

  const ImageDescriptor& GetSelectedImage() const { return selectedImage_; }
  const ImageDescriptor& GetSelectedHotImage() const { return selectedHotImage_; }
  const ImageDescriptor& GetSelectedPushedImage() const { return selectedPushedImage_; }
  const ImageDescriptor& GetSelectedForeImage() const { return selectedForeImage_; }
  UIColor GetSelectedBkColor() const { return selectedBkColor_; }
  UIColor GetSelectedTextColor() const { return selectedTextColor_; }

 protected:
  void PaintBkColor(cairo_t* cr) override;
  void PaintStatusImage(cairo_t* cr) override;
  UIColor StateTextColor() const override;

 private:
  std::string group_;
  bool selected_ = false;
  ImageDescriptor selectedImage_, selectedHotImage_, selectedPushedImage_, selectedForeImage_;
  UIColor selectedBkColor_ = 0, selectedTextColor_ = 0;
};

class CCheckBoxUI : public COptionUI {
 public:
  std::string_view GetClass() const override { return "CheckBox"; }
  bool IsChecked() const { return IsSelected(); }
  bool GetCheck() const { return IsSelected(); }
  void SetCheck(bool checked, bool notify = true) { Selected(checked, notify); }
};

}  // namespace qm::ui
