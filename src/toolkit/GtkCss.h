// Colours and font faces of the layouts written as GTK CSS, for the native helpers
// (text entry, drop-down list) that must look like the skin around them.
#pragma once

#include <string>

#include "toolkit/UITypes.h"

namespace qm::ui {

// AARRGGBB as a CSS rgba().
std::string cssColor(UIColor color);
// A face name for a quoted CSS string: whatever could end the string or the rule is
// dropped, since the name comes from the layout.
std::string cssFamily(const std::string& face);

}  // namespace qm::ui
