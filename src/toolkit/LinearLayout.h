// The placement the vertical and horizontal layouts share, written once for either
// axis: estimate every child, share the room left among the children without a fixed
// size (the last one takes the rounding remainder), then place them one after the
// other with their paddings and the child padding.
#pragma once

#include "toolkit/CContainerUI.h"

namespace qm::ui {

enum class Axis { Horizontal, Vertical };

// Places the shown children of `container` inside `content`, shifted back by
// `scroll`; answers the room they need (along the axis: the sum, across: the widest).
UISize placeLinear(CContainerUI& container, const UIRect& content, Axis axis, UISize scroll);

}  // namespace qm::ui
