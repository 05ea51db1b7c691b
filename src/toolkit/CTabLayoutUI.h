// Pages numbered from 0; only the current one is laid out, painted and hit. The pages'
// own visibility is left alone, so a page's "visible" attribute keeps its meaning.
#pragma once

#include <memory>
#include <string_view>

#include "toolkit/CContainerUI.h"

namespace qm::ui {

class CTabLayoutUI : public CContainerUI {
 public:
  std::string_view GetClass() const override { return "TabLayout"; }
  void SetAttribute(std::string_view name, std::string_view value) override;
  CControlUI* Add(std::unique_ptr<CControlUI> control) override;
  bool IsItemShown(int index) const override;

  // -1 while there are no pages.
  int GetCurSel() const { return curSel_; }
  // False, with no change, for an index out of range. Notifies "tabselect" when the
  // page changes.
  bool SelectItem(int index);

 protected:
  UISize LayoutItems(const UIRect& content) override;

 private:
  int curSel_ = -1;
};

}  // namespace qm::ui
