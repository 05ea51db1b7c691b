// Plain value types of the window kit: sizes, rectangles, colours, image descriptors,
// text alignment and the notification record controls send to their window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qm::ui {

class CControlUI;

struct UISize {
  int cx = 0;
  int cy = 0;
  bool operator==(const UISize&) const = default;
};

// Four integers, left, top, right, bottom. Depending on the attribute they are a
// rectangle, or four edge widths (insets, paddings, borders).
struct UIRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const UIRect&) const = default;
};

inline int width(const UIRect& rc) { return rc.right - rc.left; }
inline int height(const UIRect& rc) { return rc.bottom - rc.top; }
inline bool isEmpty(const UIRect& rc) { return rc.right <= rc.left || rc.bottom <= rc.top; }
inline bool contains(const UIRect& rc, int x, int y) {
  return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
}
// The common part of two rectangles; empty (all zero) when they do not meet.
inline UIRect intersect(const UIRect& a, const UIRect& b) {
  const UIRect rc{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                  a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
  return isEmpty(rc) ? UIRect{} : rc;
}
// A rectangle with edge widths taken off each side.
inline UIRect deflate(const UIRect& rc, const UIRect& edges) {
  return UIRect{rc.left + edges.left, rc.top + edges.top, rc.right - edges.right, rc.bottom - edges.bottom};
}

// AARRGGBB. Zero means "no colour set"; a colour written with six digits keeps alpha 0.
using UIColor = std::uint32_t;

// Keys the window kit acts on, independent of the native toolkit's key codes.
enum class UIKey { Other, Tab, Return, Escape, Space, Left, Right, Up, Down, Home, End, PageUp, PageDown };
// Modifier bits that come with a key.
enum UIModifier : unsigned { kModShift = 1u, kModControl = 2u, kModAlt = 4u };

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, VCenter, Bottom };

// How an image attribute says which picture to draw and how.
struct ImageDescriptor {
  std::string text;     // the attribute as written, for diagnostics and round trips
  std::string file;     // entry of the skin package
  std::string res;      // image from another resource (kept, not drawn from)
  std::string restype;
  std::optional<UIRect> dest;    // inside the control; absent = the whole control
  std::optional<UIRect> source;  // inside the image; absent = the whole image
  UIRect corner;                 // edges kept unscaled when stretching
  std::optional<UIColor> mask;   // colour drawn transparent
  int fade = 255;                // opacity 0..255
  bool hole = false;             // leave the centre out
  bool xtiled = false;
  bool ytiled = false;

  bool empty() const { return file.empty() && res.empty(); }
};

// A notification from a control to whoever listens on its window ("itemselect",
// "selectchanged", "tabselect", ...).
struct TNotifyUI {
  std::string sType;
  CControlUI* pSender = nullptr;
  long wParam = 0;
  long lParam = 0;
};

class INotifyUI {
 public:
  virtual ~INotifyUI() = default;
  virtual void Notify(TNotifyUI& msg) = 0;
};

}  // namespace qm::ui
