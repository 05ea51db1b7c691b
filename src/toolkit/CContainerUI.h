// Controls that hold other controls: the plain container, the vertical and horizontal
// layouts, and the tab layout whose children are pages of which one is shown.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/CControlUI.h"

namespace qm::ui {

class CContainerUI : public CControlUI {
 public:
  std::string_view GetClass() const override { return "Container"; }
  CContainerUI* AsContainer() override { return this; }
  void SetAttribute(std::string_view name, std::string_view value) override;
  void SetManager(CPaintManagerUI* manager) override;

  int GetCount() const { return static_cast<int>(items_.size()); }
  // Null for an index out of range.
  CControlUI* GetItemAt(int index) const;
  // -1 when the control is not a direct child.
  int GetItemIndex(const CControlUI* control) const;
  // Takes ownership and appends; answers the control now owned (null for null).
  virtual CControlUI* Add(std::unique_ptr<CControlUI> control);
  // The first control of this subtree, itself included, whose name matches (document
  // order, depth first); null when there is none.
  CControlUI* FindSubControl(std::string_view name);

  const UIRect& GetInset() const { return inset_; }
  int GetChildPadding() const { return childPadding_; }
  bool HasVScrollBar() const { return vscrollbar_; }
  bool HasHScrollBar() const { return hscrollbar_; }
  const std::string& GetVScrollBarStyle() const { return vscrollbarStyle_; }
  const std::string& GetHScrollBarStyle() const { return hscrollbarStyle_; }
  bool IsMouseChildEnabled() const { return mouseChild_; }
  int GetScrollStepSize() const { return scrollStepSize_; }

 private:
  std::vector<std::unique_ptr<CControlUI>> items_;
  UIRect inset_;
  int childPadding_ = 0;
  bool vscrollbar_ = false, hscrollbar_ = false, mouseChild_ = true;
  std::string vscrollbarStyle_, hscrollbarStyle_;
  int scrollStepSize_ = 0;
};

// Children stacked top to bottom. sepheight makes the bottom edge a drag separator.
class CVerticalLayoutUI : public CContainerUI {
 public:
  std::string_view GetClass() const override { return "VerticalLayout"; }
  void SetAttribute(std::string_view name, std::string_view value) override;
  int GetSepHeight() const { return sepHeight_; }
  bool IsSepImmMode() const { return sepImm_; }

 private:
  int sepHeight_ = 0;
  bool sepImm_ = false;
};

// Children side by side, left to right.
class CHorizontalLayoutUI : public CContainerUI {
 public:
  std::string_view GetClass() const override { return "HorizontalLayout"; }
  void SetAttribute(std::string_view name, std::string_view value) override;
  int GetSepWidth() const { return sepWidth_; }
  bool IsSepImmMode() const { return sepImm_; }

 private:
  int sepWidth_ = 0;
  bool sepImm_ = false;
};

// Pages numbered from 0; only the current one is laid out and painted. The pages'
// own visibility is left alone, so a page's "visible" attribute keeps its meaning.
class CTabLayoutUI : public CContainerUI {
 public:
  std::string_view GetClass() const override { return "TabLayout"; }
  void SetAttribute(std::string_view name, std::string_view value) override;
  CControlUI* Add(std::unique_ptr<CControlUI> control) override;

  // -1 while there are no pages.
  int GetCurSel() const { return curSel_; }
  // False, with no change, for an index out of range. Notifies "tabselect" when the
  // page changes.
  bool SelectItem(int index);

 private:
  int curSel_ = -1;
};

}  // namespace qm::ui
