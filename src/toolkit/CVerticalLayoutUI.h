// Children stacked top to bottom. sepheight makes the bottom edge a drag separator.
#pragma once

#include <string_view>

#include "toolkit/CContainerUI.h"

namespace qm::ui {

class CVerticalLayoutUI : public CContainerUI {
 public:
  std::string_view GetClass() const override { return "VerticalLayout"; }
  void SetAttribute(std::string_view name, std::string_view value) override;
  int GetSepHeight() const { return sepHeight_; }
  bool IsSepImmMode() const { return sepImm_; }

 protected:
  UISize LayoutItems(const UIRect& content) override;

 private:
  int sepHeight_ = 0;
  bool sepImm_ = false;
};

}  // namespace qm::ui
