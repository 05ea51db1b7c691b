// The GTK 3 side of a WindowImplBase: an undecorated top-level window holding one
// drawing area that the window's CPaintManagerUI paints, and the native helpers placed
// over it (the text entry of a focused edit, a combo's drop-down list). GTK events
// become the manager's input calls; the manager reaches the window back through
// IWindowHost.
//
// Only the UI thread touches it. The window is X11 (the process selects the backend).
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "toolkit/WindowHost.h"

namespace qm::ui {

class WindowImplBase;
class NativeTextEntry;
class DropDownPopup;

class NativeWindow : public IWindowHost {
 public:
  // Makes the window (unmapped) for `window`, at the size of its layout. Null, with
  // *error, when GTK cannot open a display.
  static std::unique_ptr<NativeWindow> create(WindowImplBase& window, NativeWindow* owner, const std::string& title,
                                              std::string* error);
  ~NativeWindow() override;
  NativeWindow(const NativeWindow&) = delete;
  NativeWindow& operator=(const NativeWindow&) = delete;

  GtkWindow* gtkWindow() const { return GTK_WINDOW(window_); }
  unsigned long xid() const;

  void show(bool takeFocus);
  void hide();
  bool isVisible() const;
  bool isMinimized() const { return minimized_; }
  void minimize();
  void restore();
  // Raises the window and gives it the keyboard.
  void activate();
  void resize(int cx, int cy);
  void move(int x, int y);
  // Screen rectangle of the window.
  UIRect rect() const;
  void centerOver(const NativeWindow* owner);
  bool setIcon(const std::string& bytes);
  void setModalFor(NativeWindow* owner);
  // Destroys the native window; the WindowImplBase hears of it through its destroy hook.
  void destroy();

  // IWindowHost
  void invalidate(const UIRect& area) override;
  bool setTimer(CControlUI* control, unsigned id, unsigned elapseMs) override;
  void killTimer(CControlUI* control, unsigned id) override;
  void killTimers(CControlUI* control) override;
  void setCapture(bool on) override;
  void setCursor(CursorShape shape) override;
  void showTextEntry(CEditUI* edit) override;
  void showDropDown(CComboUI* combo) override;

 private:
  explicit NativeWindow(WindowImplBase& window);
  void build(NativeWindow* owner, const std::string& title);
  void connectSignals();
  // Rounded corners and per-pixel transparency: the RGBA visual when a compositor runs,
  // else the window's shape.
  void chooseTransparency();
  void updateShape();

  static gboolean onDraw(GtkWidget*, cairo_t* cr, gpointer self);
  static gboolean onMotion(GtkWidget*, GdkEventMotion* event, gpointer self);
  static gboolean onLeave(GtkWidget*, GdkEventCrossing* event, gpointer self);
  static gboolean onButtonPress(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean onButtonRelease(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean onScroll(GtkWidget*, GdkEventScroll* event, gpointer self);
  static gboolean onKeyPress(GtkWidget*, GdkEventKey* event, gpointer self);
  static gboolean onFocus(GtkWidget*, GdkEventFocus* event, gpointer self);
  static gboolean onDelete(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self);
  static void onDestroy(GtkWidget*, gpointer self);

  WindowImplBase& owner_;
  GtkWidget* window_ = nullptr;
  GtkWidget* fixed_ = nullptr;  // holds the drawing area and the native helpers
  GtkWidget* area_ = nullptr;
  bool rgba_ = false;           // composited, painted with an alpha channel
  bool shaped_ = false;         // not composited: corners and transparency cut by a shape
  bool minimized_ = false;
  bool grabbing_ = false;
  cairo_region_t* shape_ = nullptr;
  std::unique_ptr<NativeTextEntry> entry_;
  std::unique_ptr<DropDownPopup> dropDown_;
};

}  // namespace qm::ui
