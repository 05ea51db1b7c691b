// The plain container: it owns its children, places them inside its inset, paints
// them clipped to itself and scrolls them with its scroll bars. The vertical,
// horizontal and tab layouts differ only in how they place the children.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/CControlUI.h"

namespace qm::ui {

class CScrollBarUI;

class CContainerUI : public CControlUI {
 public:
  CContainerUI();
  ~CContainerUI() override;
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
  // Whether the child at `index` is laid out, painted and hit: visible, and for a tab
  // layout also the current page.
  virtual bool IsItemShown(int index) const;

  const UIRect& GetInset() const { return inset_; }
  int GetChildPadding() const { return childPadding_; }
  bool HasVScrollBar() const { return vscrollbar_; }
  bool HasHScrollBar() const { return hscrollbar_; }
  const std::string& GetVScrollBarStyle() const { return vscrollbarStyle_; }
  const std::string& GetHScrollBarStyle() const { return hscrollbarStyle_; }
  bool IsMouseChildEnabled() const { return mouseChild_; }
  int GetScrollStepSize() const { return scrollStepSize_; }

  // Places the container, then its children inside its inset (and beside its visible
  // scroll bars).
  void SetPos(const UIRect& rc) override;
  void DoPaint(cairo_t* cr, const UIRect& paint) override;
  void DoEvent(TEventUI& event) override;
  CControlUI* FindControlAt(int x, int y) override;

  // Scrolling: the offset of the content, and how far it can go (0 when it fits).
  UISize GetScrollPos() const { return scrollPos_; }
  UISize GetScrollRange() const { return scrollRange_; }
  // Clamped to the range; moves the children at the next layout.
  void SetScrollPos(UISize pos);
  // The scroll bars, null when the container has none (or no window yet).
  CScrollBarUI* GetVerticalScrollBar() const { return vbar_.get(); }
  CScrollBarUI* GetHorizontalScrollBar() const { return hbar_.get(); }
  // The inside of the container: its rectangle less the inset and visible scroll bars.
  UIRect GetContentRect() const;

 protected:
  // Places the shown children inside `content` (already shifted by nothing; the
  // scroll offset is the layout's to apply) and answers the room they need.
  virtual UISize LayoutItems(const UIRect& content);
  // A floating child goes where its `pos` says, counted from the container's corner.
  void PlaceFloat(CControlUI& item) const;

 private:
  void EnsureScrollBars();
  // Shows the scroll bars the content needs; true when that changed the room left.
  bool UpdateScrollBars(const UIRect& content, UISize needed);

  std::vector<std::unique_ptr<CControlUI>> items_;
  UIRect inset_;
  int childPadding_ = 0;
  bool vscrollbar_ = false, hscrollbar_ = false, mouseChild_ = true;
  std::string vscrollbarStyle_, hscrollbarStyle_;
  int scrollStepSize_ = 0;
  std::unique_ptr<CScrollBarUI> vbar_, hbar_;
  UISize scrollPos_, scrollRange_;
};

}  // namespace qm::ui
