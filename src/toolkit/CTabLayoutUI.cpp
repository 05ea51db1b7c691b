#include "toolkit/CTabLayoutUI.h"

#include <algorithm>

#include "toolkit/CPaintManagerUI.h"
#include "toolkit/LayoutValues.h"

namespace qm::ui {

void CTabLayoutUI::SetAttribute(std::string_view name, std::string_view value) {
  if (name == "selectedid") {
    // Pages are built before the tab's own attributes, so they exist by now; an
    // index out of range keeps the current page.
    if (const auto index = parseInteger(value)) SelectItem(*index);
  } else {
    CContainerUI::SetAttribute(name, value);
  }
}

CControlUI* CTabLayoutUI::Add(std::unique_ptr<CControlUI> control) {
  CControlUI* added = CContainerUI::Add(std::move(control));
  if (added && curSel_ < 0) curSel_ = 0;
  return added;
}

bool CTabLayoutUI::IsItemShown(int index) const { return index == curSel_ && CContainerUI::IsItemShown(index); }

bool CTabLayoutUI::SelectItem(int index) {
  if (index < 0 || index >= GetCount()) return false;
  if (index == curSel_) return true;
  const int old = curSel_;
  // The page going away takes its hover, press and focus with it.
  if (CPaintManagerUI* manager = GetManager(); manager && old >= 0) manager->ForgetState(GetItemAt(old));
  curSel_ = index;
  NeedUpdate();
  SendNotify("tabselect", curSel_, old);
  return true;
}

UISize CTabLayoutUI::LayoutItems(const UIRect& content) {
  if (!IsItemShown(curSel_)) return UISize{};
  CControlUI& page = *GetItemAt(curSel_);
  if (page.IsFloat()) return UISize{};
  const UIRect room = deflate(content, page.GetPadding());
  UISize size = page.EstimateSize(UISize{width(room), height(room)});
  if (size.cx == 0) size.cx = width(room);
  if (size.cy == 0) size.cy = height(room);
  size.cx = std::max(std::min(size.cx, page.GetMaxWidth()), page.GetMinWidth());
  size.cy = std::max(std::min(size.cy, page.GetMaxHeight()), page.GetMinHeight());
  page.SetPos(UIRect{room.left, room.top, room.left + std::max(size.cx, 0), room.top + std::max(size.cy, 0)});
  return size;
}

}  // namespace qm::ui
