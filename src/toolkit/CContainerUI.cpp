/*
 * Implements the plain container, which owns its children through unique_ptr and hands attributes
 * it does not know to CControlUI. SetPos drives layout: it takes the content rectangle, calls the
 * virtual LayoutItems, then UpdateScrollBars, and repeats while a bar's visibility changes;
 * floating children are placed afterwards, outside the flow. Scroll bars are built lazily, once a
 * manager exists, because their defaults come from the window. scrollPos_ and scrollRange_ are
 * shared by layout, the wheel handler and SetScrollPos, which only records the offset and asks for
 * an update, so the children move at the next SetPos.
 */
#include "toolkit/CContainerUI.h"

#include <algorithm>

#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CScrollBarUI.h"
#include "toolkit/LayoutValues.h"

namespace qm::ui {

CContainerUI::CContainerUI() = default;

// Defined here, where CScrollBarUI is a complete type, because destroying the unique_ptr bar
// members needs the full type.
CContainerUI::~CContainerUI() = default;

void CContainerUI::SetAttribute(std::string_view name, std::string_view value) {
  if (name == "inset") {
    assignRect(inset_, value);
  } else if (name == "childpadding") {
    assignInteger(childPadding_, value);
  } else if (name == "vscrollbar") {
    vscrollbar_ = parseBoolean(value);
    // This is a no-op until a manager is set; SetManager calls EnsureScrollBars again, so the bar
    // appears whichever comes first.
    EnsureScrollBars();
  } else if (name == "hscrollbar") {
    hscrollbar_ = parseBoolean(value);
    EnsureScrollBars();
  } else if (name == "vscrollbarstyle") {
    vscrollbarStyle_ = std::string(value);
  } else if (name == "hscrollbarstyle") {
    hscrollbarStyle_ = std::string(value);
  } else if (name == "mousechild") {
    mouseChild_ = parseBoolean(value);
  } else if (name == "scrollstepsize") {
    assignInteger(scrollStepSize_, value);
  } else {
    CControlUI::SetAttribute(name, value);
  }
}

void CContainerUI::SetManager(CPaintManagerUI* manager) {
  // The children get the manager before the bars are made, and the bars need the manager to look
  // up their defaults.
  CControlUI::SetManager(manager);
  for (const auto& item : items_) item->SetManager(manager);
  EnsureScrollBars();
}

// Scroll bars take their look from the window's "VScrollBar" / "HScrollBar" Default
// and then from the container's own style, so they are made once a window is known.
void CContainerUI::EnsureScrollBars() {
  CPaintManagerUI* manager = GetManager();
  if (!manager) return;
  const auto make = [&](bool wanted, std::unique_ptr<CScrollBarUI>& bar, bool horizontal,
                        const std::string& style) {
    // A bar already built is kept, so calling EnsureScrollBars again does not duplicate it.
    if (!wanted || bar) return;
    bar = std::make_unique<CScrollBarUI>(*this, horizontal);
    bar->parent_ = this;  // wheel turns over the bar reach the container
    bar->SetManager(manager);
    if (const std::string* defaults = manager->GetDefaultAttributeList(bar->GetClass())) {
      // The window defaults are applied first and the container's own style second, so on a clash
      // the style wins.
      bar->ApplyAttributeList(*defaults);
    }
    bar->ApplyAttributeList(style);
    // UpdateScrollBars shows the bar once the range becomes positive.
    bar->SetVisible(false);  // until the content outgrows the container
  };
  make(vscrollbar_, vbar_, false, vscrollbarStyle_);
  make(hscrollbar_, hbar_, true, hscrollbarStyle_);
}

CControlUI* CContainerUI::GetItemAt(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return items_[static_cast<std::size_t>(index)].get();
}

int CContainerUI::GetItemIndex(const CControlUI* control) const {
  // Linear search by pointer identity, so only direct children are found.
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].get() == control) return static_cast<int>(i);
  }
  return -1;
}

bool CContainerUI::IsItemShown(int index) const {
  const CControlUI* item = GetItemAt(index);
  return item && item->IsVisible();
}

CControlUI* CContainerUI::Add(std::unique_ptr<CControlUI> control) {
  // A null control changes nothing; otherwise parent and manager are set before the control is
  // stored, and NeedUpdate asks the manager for a new layout.
  if (!control) return nullptr;
  control->parent_ = this;
  control->SetManager(GetManager());
  items_.push_back(std::move(control));
  NeedUpdate();
  return items_.back().get();
}

CControlUI* CContainerUI::FindSubControl(std::string_view name) {
  // A child container's own name is checked by this first line in the recursive call, so the
  // search stays depth first in document order.
  if (GetName() == name) return this;
  for (const auto& item : items_) {
    if (CContainerUI* container = item->AsContainer()) {
      if (CControlUI* found = container->FindSubControl(name)) return found;
    } else if (item->GetName() == name) {
      return item.get();
    }
  }
  return nullptr;
}

UIRect CContainerUI::GetContentRect() const {
  // Example: pos {0,0,200,100}, inset 5 on each side and a visible vertical bar 10 thick give
  // {5,5,185,95}.
  UIRect content = deflate(GetPos(), inset_);
  if (vbar_ && vbar_->IsVisible()) content.right -= vbar_->GetThickness();
  if (hbar_ && hbar_->IsVisible()) content.bottom -= hbar_->GetThickness();
  return content;
}

void CContainerUI::SetPos(const UIRect& rc) {
  CControlUI::SetPos(rc);
  // Showing a scroll bar narrows the content, which can change what it needs: lay out
  // again, at most once per bar.
  for (int pass = 0; pass < 3; ++pass) {
    const UIRect content = GetContentRect();
    const UISize needed = LayoutItems(content);
    if (!UpdateScrollBars(content, needed)) break;
  }
  // Floating children are placed after the flow, so they add nothing to the needed size or the
  // scroll ranges.
  for (int i = 0; i < GetCount(); ++i) {
    if (IsItemShown(i) && items_[static_cast<std::size_t>(i)]->IsFloat()) PlaceFloat(*items_[static_cast<std::size_t>(i)]);
  }
}

UISize CContainerUI::LayoutItems(const UIRect& content) {
  // The plain container gives every child the whole content (less its padding).
  UISize needed;
  for (int i = 0; i < GetCount(); ++i) {
    CControlUI& item = *items_[static_cast<std::size_t>(i)];
    if (!IsItemShown(i) || item.IsFloat()) continue;
    const UIRect room = deflate(content, item.GetPadding());
    const UISize size = item.EstimateSize(UISize{width(room), height(room)});
    // A zero estimate means fill: with a room of 200x100 and an estimate of {0,30}, the child gets
    // 200x30 at the room's corner, shifted up and left by the scroll offset.
    const int cx = size.cx > 0 ? size.cx : width(room), cy = size.cy > 0 ? size.cy : height(room);
    item.SetPos(UIRect{room.left - scrollPos_.cx, room.top - scrollPos_.cy, room.left - scrollPos_.cx + cx,
                       room.top - scrollPos_.cy + cy});
    needed.cx = std::max(needed.cx, cx);
    needed.cy = std::max(needed.cy, cy);
  }
  return needed;
}

void CContainerUI::PlaceFloat(CControlUI& item) const {
  // Measured from the container's outer corner, ignoring the inset and the scroll offset: a
  // container at (100,50) with pos {10,10,60,40} gives {110,60,160,90}.
  const UIRect& pos = item.GetFixedPos();
  const UIRect& rc = GetPos();
  item.SetPos(UIRect{rc.left + pos.left, rc.top + pos.top, rc.left + pos.right, rc.top + pos.bottom});
}

bool CContainerUI::UpdateScrollBars(const UIRect& content, UISize needed) {
  bool roomChanged = false;
  const auto update = [&](CScrollBarUI* bar, int need, int have, int& pos, int& range) {
    // Without a bar that axis cannot scroll, so its range and offset are forced to 0.
    if (!bar) {
      range = 0;
      pos = 0;
      return;
    }
    // Example: need 250 and have 100 give a range of 150, and an offset of 200 is clamped to 150.
    range = std::max(0, need - have);
    pos = std::clamp(pos, 0, range);
    const bool show = range > 0;
    if (show != bar->IsVisible()) {
      bar->SetVisible(show);
      roomChanged = true;
    }
  };
  update(vbar_.get(), needed.cy, height(content), scrollPos_.cy, scrollRange_.cy);
  update(hbar_.get(), needed.cx, width(content), scrollPos_.cx, scrollRange_.cx);
  // The bars sit along the right and bottom edges inside the inset.
  const UIRect inner = deflate(GetPos(), inset_);
  if (vbar_ && vbar_->IsVisible()) {
    const int bottom = hbar_ && hbar_->IsVisible() ? inner.bottom - hbar_->GetThickness() : inner.bottom;
    vbar_->SetPos(UIRect{inner.right - vbar_->GetThickness(), inner.top, inner.right, bottom});
  }
  if (hbar_ && hbar_->IsVisible()) {
    const int right = vbar_ && vbar_->IsVisible() ? inner.right - vbar_->GetThickness() : inner.right;
    hbar_->SetPos(UIRect{inner.left, inner.bottom - hbar_->GetThickness(), right, inner.bottom});
  }
  return roomChanged;
}

void CContainerUI::SetScrollPos(UISize pos) {
  // Clamping uses the range from the last layout, so an offset past it is cut back.
  pos.cx = std::clamp(pos.cx, 0, scrollRange_.cx);
  pos.cy = std::clamp(pos.cy, 0, scrollRange_.cy);
  if (pos == scrollPos_) return;
  scrollPos_ = pos;
  NeedUpdate();
  Invalidate();
}

void CContainerUI::DoPaint(cairo_t* cr, const UIRect& paint) {
  // Painting is limited to both the requested area and the container's own rectangle.
  const UIRect area = intersect(paint, GetPos());
  if (isEmpty(area)) return;
  CControlUI::DoPaint(cr, paint);
  const UIRect content = GetContentRect();
  cairo_save(cr);
  cairo_rectangle(cr, area.left, area.top, width(area), height(area));
  cairo_clip(cr);
  for (int i = 0; i < GetCount(); ++i) {
    CControlUI& item = *items_[static_cast<std::size_t>(i)];
    if (!IsItemShown(i)) continue;
    // Children in the flow stay inside the content; floating ones inside the container.
    const UIRect clip = item.IsFloat() ? area : intersect(area, content);
    // Children wholly outside their clip are skipped, so scrolled-away children cost nothing.
    if (isEmpty(intersect(clip, item.GetPos()))) continue;
    cairo_save(cr);
    cairo_rectangle(cr, clip.left, clip.top, width(clip), height(clip));
    cairo_clip(cr);
    item.DoPaint(cr, clip);
    cairo_restore(cr);
  }
  // The bars are painted after the children, so they sit on top.
  for (CScrollBarUI* bar : {vbar_.get(), hbar_.get()}) {
    if (bar && bar->IsVisible()) bar->DoPaint(cr, area);
  }
  cairo_restore(cr);
}

CControlUI* CContainerUI::FindControlAt(int x, int y) {
  if (!IsVisible() || !contains(GetPos(), x, y)) return nullptr;
  // The bars are tested first, so they win over any child beneath them.
  for (CScrollBarUI* bar : {vbar_.get(), hbar_.get()}) {
    if (bar && bar->IsVisible() && contains(bar->GetPos(), x, y)) return bar;
  }
  if (mouseChild_) {
    const UIRect content = GetContentRect();
    // The last painted child is on top.
    for (int i = GetCount() - 1; i >= 0; --i) {
      CControlUI& item = *items_[static_cast<std::size_t>(i)];
      if (!IsItemShown(i)) continue;
      // A child in the flow is hit only inside the content, so its scrolled-out parts under the
      // inset or the bars are not hit.
      if (!item.IsFloat() && !contains(content, x, y)) continue;
      if (CControlUI* found = item.FindControlAt(x, y)) return found;
    }
  }
  // With mouseChild off, no child is tested, and the container answers only if it takes the mouse
  // itself.
  return IsMouseEnabled() ? this : nullptr;
}

void CContainerUI::DoEvent(TEventUI& event) {
  // With no visible vertical bar, the wheel event goes to the parent instead.
  if (event.type == UIEventType::ScrollWheel && vbar_ && vbar_->IsVisible()) {
    // One notch moves by the container's step, else by a line of the default font.
    int step = scrollStepSize_;
    if (step <= 0) {
      const FontInfo* font = GetManager() ? GetManager()->GetFont(-1) : nullptr;
      // Example: a default font of size 12 gives a step of 20; a positive wheelDelta scrolls up,
      // and SetScrollPos clamps the result.
      step = (font ? font->size : 12) + 8;
    }
    SetScrollPos(UISize{scrollPos_.cx, scrollPos_.cy + (event.wheelDelta > 0 ? -step : step)});
    return;
  }
  CControlUI::DoEvent(event);
}

}  // namespace qm::ui
