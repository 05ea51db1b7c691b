// Timers on the UI thread's main loop, each known by the control it belongs to and an
// id, as a window's controls and the window itself use them (the window's own timers
// have no control). Setting a timer that runs already restarts it with the new period.
// Only the UI thread uses a table.
#pragma once

#include <functional>
#include <map>
#include <utility>

namespace qm::ui {

class CControlUI;

class UITimers {
 public:
  // Called on every tick with the timer's control (null for the window's own) and id.
  using Fire = std::function<void(CControlUI* control, unsigned id)>;

  explicit UITimers(Fire fire) : fire_(std::move(fire)) {}
  // Stops every timer.
  ~UITimers();
  UITimers(const UITimers&) = delete;
  UITimers& operator=(const UITimers&) = delete;

  // False when the period is 0 (such a timer would spin the loop).
  bool set(CControlUI* control, unsigned id, unsigned elapseMs);
  void kill(CControlUI* control, unsigned id);
  // Every timer of `control` (a control going away).
  void killAll(CControlUI* control);
  void clear();
  bool isRunning(CControlUI* control, unsigned id) const;

 private:
  struct Tick;
  static int onTick(void* tick);

  Fire fire_;
  std::map<std::pair<CControlUI*, unsigned>, unsigned> sources_;  // key -> GLib source id
};

}  // namespace qm::ui
