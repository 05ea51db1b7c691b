// The drop-down list: a container whose children are its entries, index 0 first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/CContainerUI.h"

namespace qm::ui {

// How the drop-down draws its entries.
struct ListItemStyle {
  int font = -1;
  HorizontalAlign align = HorizontalAlign::Left;
  UIRect textPadding;
  UIColor textColor = 0, bkColor = 0, selectedTextColor = 0, selectedBkColor = 0;
  UIColor hotTextColor = 0, hotBkColor = 0, disabledTextColor = 0, disabledBkColor = 0, lineColor = 0;
  ImageDescriptor bkImage, selectedImage, hotImage, disabledImage;
  bool alternateBk = false;
  bool showHtml = false;
};

class CComboUI : public CContainerUI {
 public:
  std::string_view GetClass() const override { return "Combo"; }
  void SetAttribute(std::string_view name, std::string_view value) override;

  // -1 when no entry is selected.
  int GetCurSel() const { return curSel_; }
  // False, with no change, for an index out of range. Notifies "itemselect" (new
  // index, old index) unless the entry is already the current one or notify is false.
  // Focus is the window's business; takeFocus is passed on to it.
  bool SelectItem(int index, bool takeFocus = false, bool notify = true);
  // Clears the selection without a notification.
  void ClearSelection();
  // The entries a drop-down list shows: the visible ones, in order, by index.
  std::vector<int> GetVisibleItems() const;
  // The text the closed combo shows: its current entry's.
  std::string GetCurrentText() const;

  // The entries are the drop-down's business: the closed combo places, paints and
  // hits none of them.
  void SetPos(const UIRect& rc) override;
  void DoPaint(cairo_t* cr, const UIRect& paint) override;
  CControlUI* FindControlAt(int x, int y) override;
  void DoEvent(TEventUI& event) override;
  bool IsFocusable() const override { return IsKeyboardEnabled(); }
  bool IsInteractiveAt(int, int) const override { return true; }
  // Opens the drop-down (notifying "dropdown"); false when disabled.
  bool Activate() override;

  const UIRect& GetTextPadding() const { return textPadding_; }
  const StateImages& GetStateImages() const { return images_; }
  const std::string& GetDropBoxAttributeList() const { return dropBox_; }
  const UISize& GetDropBoxSize() const { return dropBoxSize_; }
  const ListItemStyle& GetItemStyle() const { return itemStyle_; }

 protected:
  void PaintStatusImage(cairo_t* cr) override;
  void PaintText(cairo_t* cr) override;

 private:
  bool StepSelection(int direction);

  int curSel_ = -1;
  UIRect textPadding_;
  StateImages images_;
  std::string dropBox_;
  UISize dropBoxSize_{0, 150};
  ListItemStyle itemStyle_;
  bool hot_ = false;
};

// One entry of a combo: its text, tooltip, height and visibility come from the base.
class CListLabelElementUI : public CControlUI {
 public:
  std::string_view GetClass() const override { return "ListLabelElement"; }
  void SetAttribute(std::string_view name, std::string_view value) override;

  // The combo holding this entry, or null.
  CComboUI* GetOwner() const;
  bool IsSelected() const;
  // Selects this entry in its combo (without a notification); false when it has none.
  bool Select();
};

}  // namespace qm::ui
