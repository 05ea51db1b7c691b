/*
 * Places a scroll bar's arrow buttons, track and thumb using its own rectangle and its owner
 * container's content rectangle, scroll range and scroll position. It turns presses and drags into
 * new scroll positions on that owner. PartAt hit-tests the same rectangles the paint methods draw,
 * so what is seen and what is clicked agree. DoEvent records the pressed part on a press and, on
 * moves, either drags the thumb or tracks the hovered part. ImageFor reads both to choose each
 * part's image state.
 */
#include "toolkit/CScrollBarUI.h"

#include <algorithm>

#include "toolkit/CContainerUI.h"
#include "toolkit/LayoutValues.h"

namespace qm::ui {
namespace {

constexpr int kDefaultThickness = 16;
constexpr int kLineStep = 8;

}  // namespace

CScrollBarUI::CScrollBarUI(CContainerUI& owner, bool horizontal) : owner_(owner), horizontal_(horizontal) {}

// Names are a part prefix followed by a state, so "thumbhotimage" sets thumb_.hot; the
// member-pointer table lets one loop serve all five parts.
void CScrollBarUI::SetAttribute(std::string_view name, std::string_view value) {
  struct Slot {
    std::string_view prefix;
    PartImages CScrollBarUI::*images;
  };
  static constexpr Slot slots[] = {{"button1", &CScrollBarUI::button1_}, {"button2", &CScrollBarUI::button2_},
                                   {"thumb", &CScrollBarUI::thumb_},     {"rail", &CScrollBarUI::rail_},
                                   {"bk", &CScrollBarUI::bk_}};
  for (const Slot& slot : slots) {
    // A name with a known prefix but an unknown state goes on to the later slots and then to the
    // base class.
    if (name.substr(0, slot.prefix.size()) != slot.prefix) continue;
    const std::string_view state = name.substr(slot.prefix.size());
    PartImages& images = this->*slot.images;
    if (state == "normalimage") return assignImage(images.normal, value);
    if (state == "hotimage") return assignImage(images.hot, value);
    if (state == "pushedimage") return assignImage(images.pushed, value);
    if (state == "disabledimage") return assignImage(images.disabled, value);
  }
  if (name == "showbutton1") {
    showButton1_ = parseBoolean(value);
  } else if (name == "showbutton2") {
    showButton2_ = parseBoolean(value);
  } else {
    CControlUI::SetAttribute(name, value);
  }
}

// A fixed size of 0 or less falls back to 16 pixels.
int CScrollBarUI::GetThickness() const {
  const int fixed = horizontal_ ? GetFixedHeight() : GetFixedWidth();
  return fixed > 0 ? fixed : kDefaultThickness;
}

UIRect CScrollBarUI::GetButton1Rect() const {
  const UIRect& rc = GetPos();
  // A hidden button has an empty rectangle, so PartAt never reports it.
  if (!showButton1_) return UIRect{};
  const int t = GetThickness();
  return horizontal_ ? UIRect{rc.left, rc.top, rc.left + t, rc.bottom} : UIRect{rc.left, rc.top, rc.right, rc.top + t};
}

UIRect CScrollBarUI::GetButton2Rect() const {
  const UIRect& rc = GetPos();
  if (!showButton2_) return UIRect{};
  const int t = GetThickness();
  return horizontal_ ? UIRect{rc.right - t, rc.top, rc.right, rc.bottom}
                     : UIRect{rc.left, rc.bottom - t, rc.right, rc.bottom};
}

// The track is the bar minus the buttons that are shown; the thumb moves only inside it.
UIRect CScrollBarUI::TrackRect() const {
  UIRect track = GetPos();
  const int t = GetThickness();
  if (horizontal_) {
    if (showButton1_) track.left += t;
    if (showButton2_) track.right -= t;
  } else {
    if (showButton1_) track.top += t;
    if (showButton2_) track.bottom -= t;
  }
  return track;
}

UIRect CScrollBarUI::GetThumbRect() const {
  const UIRect track = TrackRect();
  const int length = horizontal_ ? width(track) : height(track);
  const int view = horizontal_ ? width(owner_.GetContentRect()) : height(owner_.GetContentRect());
  const int range = horizontal_ ? owner_.GetScrollRange().cx : owner_.GetScrollRange().cy;
  const int pos = horizontal_ ? owner_.GetScrollPos().cx : owner_.GetScrollPos().cy;
  // When nothing can scroll or there is no room, the empty thumb is neither drawn nor hit.
  if (length <= 0 || range <= 0 || view <= 0) return UIRect{};
  // The thumb is to the track what the view is to the content, never shorter than
  // the bar is thick.
  const int thumb = std::clamp(static_cast<int>(static_cast<long long>(length) * view / (range + view)),
                               std::min(GetThickness(), length), length);
  // Continuing, scroll position 150 puts the thumb (200-50)*150/300 = 75 pixels into the track.
  const int offset = static_cast<int>(static_cast<long long>(length - thumb) * pos / range);
  return horizontal_ ? UIRect{track.left + offset, track.top, track.left + offset + thumb, track.bottom}
                     : UIRect{track.left, track.top + offset, track.right, track.top + offset + thumb};
}

// Buttons are tested before the thumb and rail, so they win where the rectangles meet.
CScrollBarUI::Part CScrollBarUI::PartAt(int x, int y) const {
  if (contains(GetButton1Rect(), x, y)) return kButton1;
  if (contains(GetButton2Rect(), x, y)) return kButton2;
  if (contains(GetThumbRect(), x, y)) return kThumb;
  return contains(GetPos(), x, y) ? kRail : kNone;
}

void CScrollBarUI::ScrollBy(int delta) {
  UISize pos = owner_.GetScrollPos();
  (horizontal_ ? pos.cx : pos.cy) += delta;
  owner_.SetScrollPos(pos);
}

void CScrollBarUI::DoEvent(TEventUI& event) {
  if (!IsEnabled()) return;
  const int along = horizontal_ ? event.x : event.y;
  switch (event.type) {
    case UIEventType::ButtonDown:
    // A double click counts as another press, so quick clicks on an arrow keep scrolling.
    case UIEventType::DoubleClick: {
      pressed_ = PartAt(event.x, event.y);
      const UIRect thumb = GetThumbRect();
      const int page = horizontal_ ? width(owner_.GetContentRect()) : height(owner_.GetContentRect());
      if (pressed_ == kButton1) ScrollBy(-kLineStep);
      if (pressed_ == kButton2) ScrollBy(kLineStep);
      // Remembering where the thumb was grabbed stops it jumping to the pointer when the drag
      // starts.
      if (pressed_ == kThumb) grabOffset_ = along - (horizontal_ ? thumb.left : thumb.top);
      // A click on the rail scrolls one view length toward the pointer.
      if (pressed_ == kRail) ScrollBy(along < (horizontal_ ? thumb.left : thumb.top) ? -page : page);
      Invalidate();
      return;
    }
    case UIEventType::MouseMove:
      // While the thumb is held, the hovered part is not updated.
      if (pressed_ == kThumb) {
        const UIRect track = TrackRect(), thumb = GetThumbRect();
        const int free = horizontal_ ? width(track) - width(thumb) : height(track) - height(thumb);
        const int range = horizontal_ ? owner_.GetScrollRange().cx : owner_.GetScrollRange().cy;
        if (free > 0) {
          const int start = along - grabOffset_ - (horizontal_ ? track.left : track.top);
          UISize pos = owner_.GetScrollPos();
          (horizontal_ ? pos.cx : pos.cy) = static_cast<int>(static_cast<long long>(start) * range / free);
          owner_.SetScrollPos(pos);
        }
      } else if (const Part part = PartAt(event.x, event.y); part != hot_) {
        hot_ = part;
        Invalidate();
      }
      return;
    // Any release ends the press, wherever the pointer is.
    case UIEventType::ButtonUp:
      pressed_ = kNone;
      Invalidate();
      return;
    case UIEventType::MouseLeave:
      hot_ = kNone;
      Invalidate();
      return;
    default:
      CControlUI::DoEvent(event);
  }
}

// Disabled comes before pushed, pushed before hot, hot before normal; a state with no image falls
// back to the next one, and a pressed part also counts as hot.
const ImageDescriptor& CScrollBarUI::ImageFor(const PartImages& images, Part part) const {
  if (!IsEnabled() && !images.disabled.empty()) return images.disabled;
  if (pressed_ == part && !images.pushed.empty()) return images.pushed;
  if ((hot_ == part || pressed_ == part) && !images.hot.empty()) return images.hot;
  return images.normal;
}

void CScrollBarUI::PaintBkImage(cairo_t* cr) {
  CControlUI::PaintBkImage(cr);
  // The rail: "bk" images cover the whole bar, "rail" images the track.
  DrawImageAt(cr, ImageFor(bk_, kRail), GetPos());
  // The "bk" images are drawn first over the whole bar, then the "rail" images over the track
  // only.
  DrawImageAt(cr, ImageFor(rail_, kRail), TrackRect());
}

void CScrollBarUI::PaintStatusImage(cairo_t* cr) {
  if (showButton1_) DrawImageAt(cr, ImageFor(button1_, kButton1), GetButton1Rect());
  if (showButton2_) DrawImageAt(cr, ImageFor(button2_, kButton2), GetButton2Rect());
  // The thumb is drawn last so it sits above the rail.
  DrawImageAt(cr, ImageFor(thumb_, kThumb), GetThumbRect());
}

}  // namespace qm::ui
