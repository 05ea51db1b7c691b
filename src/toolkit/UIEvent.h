// The events the window's runtime hands to a control: pointer, keyboard, focus and
// timer events, in window coordinates.
#pragma once

#include "toolkit/UITypes.h"

namespace qm::ui {

enum class UIEventType {
  MouseEnter,
  MouseLeave,
  MouseMove,
  ButtonDown,
  ButtonUp,
  DoubleClick,
  ScrollWheel,
  KeyDown,
  SetFocus,
  KillFocus,
  Timer,
};

struct TEventUI {
  UIEventType type = UIEventType::MouseMove;
  CControlUI* pSender = nullptr;
  int x = 0, y = 0;        // pointer position, window coordinates
  int button = 1;          // 1 left, 2 middle, 3 right
  int wheelDelta = 0;      // > 0 scrolls up
  UIKey key = UIKey::Other;
  unsigned modifiers = 0;  // UIModifier bits
  unsigned timerId = 0;
};

}  // namespace qm::ui
