/*
 * Lays out a container's children one after another along a vertical or horizontal axis. AxisView
 * maps "main" and "cross" onto height or width, so one code path serves both axes. placeLinear
 * makes two passes over the shown, non-floating children. The first sums fixed sizes, paddings and
 * gaps and counts children whose estimate along the axis is 0; the second gives those children the
 * leftover space and calls SetPos on each child. It returns the size the children need, which may
 * exceed the content.
 */
#include "toolkit/LinearLayout.h"

#include <algorithm>

namespace qm::ui {
namespace {

// Reads sizes and rectangles along (main) and across (cross) the layout's axis.
struct AxisView {
  bool vertical;
  int main(UISize s) const { return vertical ? s.cy : s.cx; }
  int cross(UISize s) const { return vertical ? s.cx : s.cy; }
  int mainLead(const UIRect& r) const { return vertical ? r.top : r.left; }
  int mainTrail(const UIRect& r) const { return vertical ? r.bottom : r.right; }
  int crossLead(const UIRect& r) const { return vertical ? r.left : r.top; }
  int crossTrail(const UIRect& r) const { return vertical ? r.right : r.bottom; }
  int minMain(const CControlUI& c) const { return vertical ? c.GetMinHeight() : c.GetMinWidth(); }
  int maxMain(const CControlUI& c) const { return vertical ? c.GetMaxHeight() : c.GetMaxWidth(); }
  int minCross(const CControlUI& c) const { return vertical ? c.GetMinWidth() : c.GetMinHeight(); }
  int maxCross(const CControlUI& c) const { return vertical ? c.GetMaxWidth() : c.GetMaxHeight(); }
  UIRect rect(int mainStart, int mainLength, int crossStart, int crossLength) const {
    return vertical ? UIRect{crossStart, mainStart, crossStart + crossLength, mainStart + mainLength}
                    : UIRect{mainStart, crossStart, mainStart + mainLength, crossStart + crossLength};
  }
  UISize size(int mainLength, int crossLength) const {
    return vertical ? UISize{crossLength, mainLength} : UISize{mainLength, crossLength};
  }
};

// A limit of 0 or less means none (layouts write 0 for "unset").
int clampSize(int value, int low, int high) {
  // The minimum is applied after the maximum, so it wins: (50, 80, 60) gives 80. Negative results
  // become 0.
  if (high > 0 && value > high) value = high;
  if (value < low) value = low;
  return value < 0 ? 0 : value;
}

}  // namespace

UISize placeLinear(CContainerUI& container, const UIRect& content, Axis axis, UISize scroll) {
  const AxisView a{axis == Axis::Vertical};
  const UISize available{width(content), height(content)};
  const int availMain = a.main(available), availCross = a.cross(available);

  // Estimate: the fixed sizes with their paddings, and how many children stretch.
  int fixed = 0, adjustables = 0, placed = 0;
  for (int i = 0; i < container.GetCount(); ++i) {
    const CControlUI& item = *container.GetItemAt(i);
    if (!container.IsItemShown(i) || item.IsFloat()) continue;
    const int m = a.main(item.EstimateSize(available));
    // A main-axis estimate of 0 marks a child that takes a share of the free space.
    if (m == 0) {
      ++adjustables;
    } else {
      fixed += clampSize(m, a.minMain(item), a.maxMain(item));
    }
    fixed += a.mainLead(item.GetPadding()) + a.mainTrail(item.GetPadding());
    ++placed;
  }
  if (placed > 1) fixed += (placed - 1) * container.GetChildPadding();
  // Free space is split evenly, and the last stretching child takes the remainder: 100 px over 3
  // gives 33, 33 and 34.
  const int share = adjustables > 0 ? std::max(0, (availMain - fixed) / adjustables) : 0;
  const int lastShare = adjustables > 0 ? std::max(0, availMain - fixed - share * (adjustables - 1)) : 0;

  // Place, one after the other.
  int pos = a.mainLead(content) - a.main(scroll);
  // Starting before the content edge by the scroll offset moves every child back by the same
  // amount.
  const int crossStart = a.crossLead(content) - a.cross(scroll);
  int needed = 0, widest = 0, stretched = 0;
  for (int i = 0; i < container.GetCount(); ++i) {
    CControlUI& item = *container.GetItemAt(i);
    if (!container.IsItemShown(i) || item.IsFloat()) continue;
    const UIRect& pad = item.GetPadding();
    const UISize estimate = item.EstimateSize(available);
    int m = a.main(estimate);
    // Clamping comes after the share, so a stretching child with a large minimum pushes the
    // following children further along.
    if (m == 0) m = ++stretched == adjustables ? lastShare : share;
    m = clampSize(m, a.minMain(item), a.maxMain(item));
    int c = a.cross(estimate);
    // An unset cross size fills the content's cross extent minus the child's own cross paddings.
    if (c == 0) c = availCross - a.crossLead(pad) - a.crossTrail(pad);
    c = clampSize(c, a.minCross(item), a.maxCross(item));
    // pos adds the child padding after every child, but needed counts it only between children.
    item.SetPos(a.rect(pos + a.mainLead(pad), m, crossStart + a.crossLead(pad), c));
    const int span = a.mainLead(pad) + m + a.mainTrail(pad);
    pos += span + container.GetChildPadding();
    needed += span;
    widest = std::max(widest, a.crossLead(pad) + c + a.crossTrail(pad));
  }
  if (placed > 1) needed += (placed - 1) * container.GetChildPadding();
  return a.size(needed, widest);
}

}  // namespace qm::ui
