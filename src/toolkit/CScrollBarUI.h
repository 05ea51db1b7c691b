// The scroll bar of a container: a rail (bk images), a thumb whose length shows how
// much of the content is seen, and optional arrow buttons. It moves its container's
// scroll position; the container owns it and places it along its edge.
#pragma once

#include <string_view>

#include "toolkit/CControlUI.h"

namespace qm::ui {

class CContainerUI;

class CScrollBarUI : public CControlUI {
 public:
  CScrollBarUI(CContainerUI& owner, bool horizontal);
  std::string_view GetClass() const override { return horizontal_ ? "HScrollBar" : "VScrollBar"; }
  void SetAttribute(std::string_view name, std::string_view value) override;

  bool IsHorizontal() const { return horizontal_; }
  // The bar's thickness: its fixed width (vertical) or height (horizontal), 16 unless
  // the layout says otherwise.
  int GetThickness() const;
  // Where the parts are, from the bar's rectangle and the owner's scroll state.
  UIRect GetButton1Rect() const;
  UIRect GetButton2Rect() const;
  UIRect GetThumbRect() const;

  void DoEvent(TEventUI& event) override;
  bool IsInteractiveAt(int, int) const override { return true; }

 protected:
  void PaintBkImage(cairo_t* cr) override;
  void PaintStatusImage(cairo_t* cr) override;

 private:
  enum Part { kNone, kButton1, kButton2, kThumb, kRail };
  struct PartImages {
    ImageDescriptor normal, hot, pushed, disabled;
  };
  Part PartAt(int x, int y) const;
  UIRect TrackRect() const;
  // Scrolls the owner by `delta` pixels along the bar.
  void ScrollBy(int delta);
  const ImageDescriptor& ImageFor(const PartImages& images, Part part) const;

  CContainerUI& owner_;
  bool horizontal_;
  bool showButton1_ = true, showButton2_ = true;
  PartImages button1_, button2_, thumb_, rail_, bk_;
  Part hot_ = kNone, pressed_ = kNone;
  int grabOffset_ = 0;  // pointer distance from the thumb's start while dragging
};

}  // namespace qm::ui
