// What a CPaintManagerUI needs from the native window that shows it. The GTK host
// implements it for windows on screen; OffscreenHost implements it for rendering with
// no display and for tests.
#pragma once

#include "toolkit/UITypes.h"

namespace qm::ui {

class CControlUI;
class CEditUI;
class CComboUI;

enum class CursorShape { Arrow, Hand, IBeam };

class IWindowHost {
 public:
  virtual ~IWindowHost() = default;
  // Queues a repaint of an area in window coordinates.
  virtual void invalidate(const UIRect& area) = 0;
  // Timers are known by (control, id); setting one that runs restarts it.
  virtual bool setTimer(CControlUI* control, unsigned id, unsigned elapseMs) = 0;
  virtual void killTimer(CControlUI* control, unsigned id) = 0;
  // Every timer of a control that is going away.
  virtual void killTimers(CControlUI* control) = 0;
  virtual void setCapture(bool on) = 0;
  virtual void setCursor(CursorShape shape) = 0;
  // A native entry over a focused edit; null hides it.
  virtual void showTextEntry(CEditUI* edit) = 0;
  // The combo's drop-down list below it.
  virtual void showDropDown(CComboUI* combo) = 0;
};

}  // namespace qm::ui
