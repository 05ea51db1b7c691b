// A window host with no window: it remembers what the runtime asked of it (the area
// to repaint, timers, capture, cursor, native entry, drop-down) so that a window can
// be driven and painted with no display, by tests and by the skin previewer.
#pragma once

#include <map>
#include <utility>

#include "toolkit/WindowHost.h"

namespace qm::ui {

class OffscreenHost : public IWindowHost {
 public:
  void invalidate(const UIRect& area) override;
  bool setTimer(CControlUI* control, unsigned id, unsigned elapseMs) override;
  void killTimer(CControlUI* control, unsigned id) override;
  void killTimers(CControlUI* control) override;
  void setCapture(bool on) override { captured_ = on; }
  void setCursor(CursorShape shape) override { cursor_ = shape; }
  void showTextEntry(CEditUI* edit) override { entry_ = edit; }
  void showDropDown(CComboUI* combo) override { dropDown_ = combo; }

  // The union of the areas asked to be repainted since the last takeDirty (empty when
  // none), which it clears.
  UIRect takeDirty();
  // The interval of a running timer, or 0.
  unsigned timerInterval(CControlUI* control, unsigned id) const;
  std::size_t timerCount() const { return timers_.size(); }
  bool isCaptured() const { return captured_; }
  CursorShape cursor() const { return cursor_; }
  CEditUI* textEntry() const { return entry_; }
  CComboUI* dropDown() const { return dropDown_; }

 private:
  UIRect dirty_;
  std::map<std::pair<CControlUI*, unsigned>, unsigned> timers_;
  bool captured_ = false;
  CursorShape cursor_ = CursorShape::Arrow;
  CEditUI* entry_ = nullptr;
  CComboUI* dropDown_ = nullptr;
};

}  // namespace qm::ui
