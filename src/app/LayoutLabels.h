// The configure labels of the main window's layout, as the product record reads them.
#pragma once

#include "ILabelSource.h"
#include "toolkit/CPaintManagerUI.h"

namespace qm {

class LayoutLabels final : public ILabelSource {
 public:
  explicit LayoutLabels(const ui::CPaintManagerUI& layout) : layout_(layout) {}
  std::string labelText(const std::string& name) const override {
    const ui::CControlUI* control = layout_.FindControl(name);
    return control ? control->GetText() : std::string();
  }

 private:
  const ui::CPaintManagerUI& layout_;
};

}  // namespace qm
