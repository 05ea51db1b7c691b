// The base of every skinned window: a native window on screen (GTK 3, X11) that shows a
// layout of the skin package through its CPaintManagerUI, with the life of a window of
// the original kit: create, centre, show, run modally, post and send messages, timers,
// close, and a final message after which the object may delete itself.
//
// Threads: a window lives on the UI thread. PostMessage and SendMessage may be called
// from any thread; everything else only on the UI thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "toolkit/CPaintManagerUI.h"
#include "toolkit/LayoutSource.h"
#include "toolkit/MessageLoop.h"
#include "toolkit/UITimers.h"

namespace qm::ui {

// Window messages the kit sends to HandleMessage. Private messages start at WM_USER.
inline constexpr unsigned WM_CLOSE = 0x0010;
inline constexpr unsigned WM_SYSCOMMAND = 0x0112;
inline constexpr unsigned WM_TIMER = 0x0113;
inline constexpr unsigned WM_USER = 0x0400;
// System commands (wParam of WM_SYSCOMMAND).
inline constexpr unsigned SC_MINIMIZE = 0xF020;
inline constexpr unsigned SC_CLOSE = 0xF060;
inline constexpr unsigned SC_RESTORE = 0xF120;

class NativeWindow;

class WindowImplBase : public INotifyUI, public IDialogBuilderCallback {
 public:
  WindowImplBase();
  ~WindowImplBase() override;
  WindowImplBase(const WindowImplBase&) = delete;
  WindowImplBase& operator=(const WindowImplBase&) = delete;

  // --- What a window says about itself and overrides. ---
  // The X11 WM_CLASS of the native window (the single-instance lookup finds it).
  virtual std::string GetWindowClassName() const = 0;
  // Every message reaches the window here first: timers (WM_TIMER, wParam = id),
  // WM_CLOSE, WM_SYSCOMMAND and private messages. The base closes on WM_CLOSE, passes
  // system commands to OnSysCommand and private messages to HandleCustomMessage.
  virtual long HandleMessage(unsigned message, long wParam, long lParam);
  // After the native window is gone and the modal run (if any) has ended. A window that
  // owns itself deletes itself here; the kit does not touch the object afterwards.
  virtual void OnFinalMessage() {}
  // Once, after the layout is built and before the window first shows.
  virtual void InitWindow() {}
  // "click" notifications of the window's controls.
  virtual void OnClick(TNotifyUI& msg) { (void)msg; }
  virtual std::string GetSkinFolder() const { return "skin/"; }
  // The layout document of the skin package that this window shows.
  virtual std::string GetSkinFile() const = 0;
  // SC_CLOSE closes the window with result 0, SC_MINIMIZE minimises, SC_RESTORE
  // restores and activates.
  virtual long OnSysCommand(unsigned command, bool& handled);
  // Private messages (WM_USER and above); the base leaves them unhandled.
  virtual long HandleCustomMessage(unsigned message, long wParam, long lParam, bool& handled);
  // Routes "click" to OnClick.
  void Notify(TNotifyUI& msg) override;
  std::unique_ptr<CControlUI> CreateControl(const std::string& className) override;

  // --- Operations. ---
  // Builds the layout from `skin`, makes the native window (not yet shown) at the
  // layout's size, calls InitWindow. `owner` (may be null) is the window it belongs to:
  // centring goes over it and a modal run disables it. False, with *error, when the
  // layout cannot be built or no display can be opened.
  bool Create(std::shared_ptr<const ILayoutSource> skin, WindowImplBase* owner, const std::string& title,
              std::string* error = nullptr);
  // Over the owner when there is one, else in the middle of its monitor's work area.
  void CenterWindow();
  void ShowWindow(bool show = true, bool takeFocus = true);
  // Shows the window and runs a nested loop until it closes; the owner takes no input
  // meanwhile. Returns the result given to Close (0 when the system closed it).
  int ShowModal();
  // Closes the window (on a later turn of the loop); a modal run returns `result`.
  void Close(int result = 1);
  void Minimize();
  void Restore();
  // Size of the window; the top-left corner stays.
  void ResizeClient(int cx, int cy);
  void MoveWindow(int x, int y);
  // Top-left corner and size on the screen.
  UIRect GetWindowRect() const;
  bool IsWindowVisible() const;
  bool IsMinimized() const;
  // Big and small icons from an image of the skin package; false when it is no image.
  bool SetIcon(std::string_view imageName);
  // Input on or off, as a modal run of an owned window turns it.
  void EnableInput(bool enabled);
  bool IsInputEnabled() const { return inputEnabled_; }

  // From any thread. Queued behind what was posted before, run on the UI thread; a
  // message to a window that has gone meanwhile is dropped.
  void PostMessage(unsigned message, long wParam = 0, long lParam = 0);
  // From any thread: runs HandleMessage on the UI thread and returns its answer (0 when
  // the window went away before).
  long SendMessage(unsigned message, long wParam = 0, long lParam = 0);
  // Window timers: WM_TIMER with the id as wParam every `elapseMs`.
  bool SetTimer(unsigned id, unsigned elapseMs);
  void KillTimer(unsigned id);

  // Called after every frame the window has painted on screen (benchmarks time the
  // first one and the gaps between frames).
  void SetFrameObserver(std::function<void()> observer) { frameObserver_ = std::move(observer); }

  // The X11 window id once created (0 before), for tests and the single-instance rule.
  unsigned long GetNativeId() const;
  bool IsCreated() const { return native_ != nullptr; }

  CPaintManagerUI m_pm;

 private:
  friend class NativeWindow;
  // The native window is gone: stop timers, end a modal run, then the final message.
  void onNativeDestroyed();
  void onTimer(CControlUI* control, unsigned id);

  std::function<void()> frameObserver_;
  std::shared_ptr<const ILayoutSource> skin_;
  WindowImplBase* owner_ = nullptr;
  std::unique_ptr<NativeWindow> native_;
  UITimers timers_;
  ModalLoop* modal_ = nullptr;   // while ShowModal runs
  int closeResult_ = 0;
  bool inputEnabled_ = true;
  // Messages posted to this window check it is still alive before they run.
  std::shared_ptr<WindowImplBase*> alive_;
};

}  // namespace qm::ui
