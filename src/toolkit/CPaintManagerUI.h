// Holds one window's built layout: the window attributes, fonts, named images, class
// defaults and the control tree, and passes the controls' notifications on to the
// window's listeners.
#pragma once

#include <cairo.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/CControlUI.h"
#include "toolkit/DialogBuilder.h"
#include "toolkit/ImageCache.h"
#include "toolkit/LayoutSource.h"
#include "toolkit/WindowHost.h"
#include "toolkit/WindowDocument.h"

namespace qm::ui {

class CPaintManagerUI {
 public:
  CPaintManagerUI() = default;
  ~CPaintManagerUI();
  CPaintManagerUI(const CPaintManagerUI&) = delete;
  CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

  // Builds `file` of the skin package. On failure the manager keeps what it had and
  // *error says why. The images of the window are read from `skin` as they are first
  // painted, so it must outlive the manager (the skin package lives as long as the
  // process).
  bool loadLayout(const ILayoutSource& skin, const std::string& file, IDialogBuilderCallback* callback = nullptr,
                  std::string* error = nullptr);

  // Null when no control has that name.
  CControlUI* FindControl(std::string_view name) const;
  CControlUI* GetRoot() const { return document_.root.get(); }

  const WindowAttributes& GetWindowAttributes() const { return document_.window; }
  UIColor GetDefaultDisabledColor() const { return document_.window.disabledFontColor; }
  void SetDefaultDisabledColor(UIColor color) { document_.window.disabledFontColor = color; }

  int GetFontCount() const { return static_cast<int>(document_.fonts.size()); }
  // Font by number; -1 is the window's default font. Null when there is no such font.
  const FontInfo* GetFont(int index) const;
  const std::vector<FontInfo>& GetFonts() const { return document_.fonts; }
  // The image declared under that name (letter case and separators ignored), or null.
  const ImageDeclaration* GetImageDeclaration(std::string_view name) const;
  // The Default attribute list of a control class, or null.
  const std::string* GetDefaultAttributeList(std::string_view className) const;

  void AddNotifier(INotifyUI* notifier);
  void RemoveNotifier(INotifyUI* notifier);
  // Delivers a notification to every listener, in the order they were added.
  void SendNotify(CControlUI* sender, const std::string& type, long wParam = 0, long lParam = 0);

  // --- The window's runtime: size, layout, painting, input. ---
  // The host is not owned; null (the default) means nothing shows the window.
  void SetHost(IWindowHost* host);
  IWindowHost* GetHost() const { return host_; }
  // The window's client size; changing it lays the controls out again.
  void SetClientSize(UISize size);
  UISize GetClientSize() const { return clientSize_; }
  // Asks for a layout pass; the next Paint lays out first.
  void NeedUpdate();
  bool IsUpdateNeeded() const { return updateNeeded_; }
  // Asks the host to repaint an area (window coordinates).
  void Invalidate(const UIRect& area);
  // Lays out when a layout is pending, then paints the controls that meet `area`.
  void Paint(cairo_t* cr, const UIRect& area);

  // Input, in window coordinates.
  void OnMouseMove(int x, int y);
  void OnMouseLeave();
  void OnButtonDown(int x, int y, int button);
  void OnButtonUp(int x, int y, int button);
  void OnDoubleClick(int x, int y);
  // delta > 0 scrolls up.
  void OnMouseWheel(int x, int y, int delta);
  void OnKeyDown(UIKey key, unsigned modifiers);
  void OnFocusChanged(bool windowHasFocus);
  void OnTimer(CControlUI* control, unsigned id);
  // Whether a press at (x, y) drags the window: inside the caption area and not over a
  // control that takes the mouse.
  bool IsCaptionAt(int x, int y) const;
  // The topmost visible, mouse-enabled control at (x, y), or null.
  CControlUI* FindControlAt(int x, int y) const;

  // Hover, press and focus as the runtime tracks them (null when none).
  CControlUI* GetHot() const { return hot_; }
  CControlUI* GetPushed() const { return pushed_; }
  CControlUI* GetFocus() const { return focus_; }
  // Moves the keyboard focus (null clears it), telling both controls.
  void SetFocus(CControlUI* control);
  // Moves the focus to the next (or previous) focusable control in tree order,
  // wrapping around; false when there is none.
  bool SetNextTabControl(bool forward = true);
  // Timers for controls, through the host; false without a host.
  bool SetTimer(CControlUI* control, unsigned id, unsigned elapseMs);
  void KillTimer(CControlUI* control, unsigned id);
  // A control being destroyed: the runtime forgets it and its timers stop.
  void ReapControl(CControlUI* control);
  // A control hidden, disabled or on a page no longer shown: the hover, press and
  // focus inside `subtree` are dropped.
  void ForgetState(CControlUI* subtree);

  // Images registered at run time from pixels (an ARGB32 premultiplied cairo image
  // surface, referenced, not copied). They take precedence over skin entries of the
  // same name.
  void AddImage(const std::string& name, cairo_surface_t* surface);
  void RemoveImage(const std::string& name);
  // A run-time image by name, or null.
  cairo_surface_t* GetRegisteredImage(std::string_view name) const;
  // The picture an image descriptor names: a run-time image of that name, else the
  // skin's entry with the descriptor's mask (or the one its Image declaration gives).
  // Null when there is none.
  cairo_surface_t* GetImage(const ImageDescriptor& image);
  // Image files the layout named that the skin lacks or that could not be decoded.
  const std::set<std::string>& GetMissingImages() const { return images_.missing(); }

 private:
  // Sends an event to a control; false when the control is gone afterwards (the
  // handler may run a modal loop or destroy controls).
  bool Send(CControlUI* control, UIEventType type, int x = 0, int y = 0);
  // Hover follows the pointer: leave the old control, enter the new one.
  void UpdateHot(int x, int y);
  // The captured press, if any, is released where it cannot click.
  void CancelPress();

  WindowDocument document_;
  const ILayoutSource* skin_ = nullptr;
  ImageCache images_;
  std::vector<INotifyUI*> notifiers_;
  IWindowHost* host_ = nullptr;
  unsigned reaped_ = 0;  // counts destroyed controls, so callers can tell one went
  int lastX_ = -1, lastY_ = -1;
  UISize clientSize_;
  bool updateNeeded_ = true;
  CControlUI* hot_ = nullptr;
  CControlUI* pushed_ = nullptr;
  CControlUI* focus_ = nullptr;
  struct SurfaceRef {
    cairo_surface_t* surface = nullptr;
    explicit SurfaceRef(cairo_surface_t* s) : surface(cairo_surface_reference(s)) {}
    SurfaceRef(const SurfaceRef&) = delete;
    SurfaceRef& operator=(const SurfaceRef&) = delete;
    ~SurfaceRef() { cairo_surface_destroy(surface); }
  };
  std::map<std::string, std::unique_ptr<SurfaceRef>, std::less<>> runtimeImages_;
};

}  // namespace qm::ui
