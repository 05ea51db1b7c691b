/*
 * Records what a window asks of its host instead of acting on it, so tests and the previewer can
 * read it back. Repaint areas grow one dirty rectangle until takeDirty empties it, and timers sit
 * in a map keyed by control and id. killTimers also forgets the text entry or drop-down shown for
 * that control.
 */
#include "toolkit/OffscreenHost.h"

#include <algorithm>

#include "toolkit/CComboUI.h"
#include "toolkit/CEditUI.h"

namespace qm::ui {

void OffscreenHost::invalidate(const UIRect& area) {
  if (isEmpty(area)) return;
  // The result is a bounding box rather than an exact union: (0,0,10,10) then (20,20,30,30) gives
  // (0,0,30,30).
  dirty_ = isEmpty(dirty_) ? area
                           : UIRect{std::min(dirty_.left, area.left), std::min(dirty_.top, area.top),
                                    std::max(dirty_.right, area.right), std::max(dirty_.bottom, area.bottom)};
}

UIRect OffscreenHost::takeDirty() { return std::exchange(dirty_, UIRect{}); }

bool OffscreenHost::setTimer(CControlUI* control, unsigned id, unsigned elapseMs) {
  timers_[{control, id}] = elapseMs;
  return true;
}

void OffscreenHost::killTimer(CControlUI* control, unsigned id) { timers_.erase({control, id}); }

void OffscreenHost::killTimers(CControlUI* control) {
  std::erase_if(timers_, [control](const auto& timer) { return timer.first.first == control; });
  // A control going away takes what the host showed for it.
  if (entry_ && static_cast<CControlUI*>(entry_) == control) entry_ = nullptr;
  if (dropDown_ && static_cast<CControlUI*>(dropDown_) == control) dropDown_ = nullptr;
}

unsigned OffscreenHost::timerInterval(CControlUI* control, unsigned id) const {
  const auto found = timers_.find({control, id});
  return found == timers_.end() ? 0 : found->second;
}

}  // namespace qm::ui
