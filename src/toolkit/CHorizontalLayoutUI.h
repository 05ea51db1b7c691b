// Children side by side, left to right. sepwidth makes the right edge a drag separator.
#pragma once

#include <string_view>

#include "toolkit/CContainerUI.h"

namespace qm::ui {

class CHorizontalLayoutUI : public CContainerUI {
 public:
  std::string_view GetClass() const override { return "HorizontalLayout"; }
  void SetAttribute(std::string_view name, std::string_view value) override;
  int GetSepWidth() const { return sepWidth_; }
  bool IsSepImmMode() const { return sepImm_; }

 protected:
  UISize LayoutItems(const UIRect& content) override;

 private:
  int sepWidth_ = 0;
  bool sepImm_ = false;
};

}  // namespace qm::ui
