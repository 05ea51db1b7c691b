/*
 * Base of a skinned window: it loads a layout into its paint manager `m_pm`, creates the native
 * window and routes messages, timers and control notifications to overridable handlers. Messages
 * go through the UI dispatcher: PostMessage queues them and SendMessage waits for them. Both reach
 * HandleMessage only while `alive_` still points at the window, and the destructor nulls it. Close
 * posts WM_CLOSE, whose handling destroys the native window. onNativeDestroyed then stops the
 * timers, ends a running modal loop with the recorded result and calls OnFinalMessage last.
 */
#include "toolkit/WindowImplBase.h"

#include "toolkit/NativeWindow.h"
#include "toolkit/UIDispatcher.h"

namespace qm::ui {

// Ticks of every timer, the window's own and its controls', come back through onTimer. `alive_` is
// the shared cell that posted tasks and modal callbacks hold weakly.
WindowImplBase::WindowImplBase()
    : timers_([this](CControlUI* control, unsigned id) { onTimer(control, id); }),
      alive_(std::make_shared<WindowImplBase*>(this)) {
  // Windows are made on the UI thread: the first one makes its thread the UI thread,
  // before any other thread can post to it.
  UIDispatcher::main();
}

WindowImplBase::~WindowImplBase() {
  *alive_ = nullptr;
  // Stops every tick before the members onTimer reaches are destroyed.
  timers_.clear();
  m_pm.RemoveNotifier(this);
  m_pm.SetHost(nullptr);
  native_.reset();
}

long WindowImplBase::HandleMessage(unsigned message, long wParam, long lParam) {
  switch (message) {
    case WM_CLOSE:
      // Kept for onNativeDestroyed, which ends a modal loop with this value.
      closeResult_ = static_cast<int>(wParam);
      if (native_) native_->destroy();
      return 0;
    case WM_SYSCOMMAND: {
      bool handled = true;
      return OnSysCommand(static_cast<unsigned>(wParam), handled);
    }
    default:
      break;
  }
  // Every message from WM_USER up goes to HandleCustomMessage; other unhandled messages return 0.
  if (message >= WM_USER) {
    bool handled = false;
    return HandleCustomMessage(message, wParam, lParam, handled);
  }
  return 0;
}

long WindowImplBase::OnSysCommand(unsigned command, bool& handled) {
  handled = true;
  switch (command) {
    // Closing through the system menu takes the same posted path as Close, so the window goes away
    // on a later turn of the loop.
    case SC_CLOSE: Close(0); break;
    case SC_MINIMIZE: Minimize(); break;
    case SC_RESTORE: Restore(); break;
    default: handled = false; break;
  }
  return 0;
}

long WindowImplBase::HandleCustomMessage(unsigned, long, long, bool& handled) {
  handled = false;
  return 0;
}

void WindowImplBase::Notify(TNotifyUI& msg) {
  if (msg.sType == "click") OnClick(msg);
}

std::unique_ptr<CControlUI> WindowImplBase::CreateControl(const std::string&) { return nullptr; }

bool WindowImplBase::Create(std::shared_ptr<const ILayoutSource> skin, WindowImplBase* owner, const std::string& title,
                            std::string* error) {
  // Fails without side effects when the window already exists or no skin is given. The layout is
  // loaded before the native window is made, so a bad layout leaves no window behind.
  if (native_ || !skin) {
    if (error) *error = native_ ? "the window exists already" : "no skin package";
    return false;
  }
  std::string why;
  if (!m_pm.loadLayout(*skin, GetSkinFile(), this, &why)) {
    if (error) *error = GetSkinFile() + ": " + why;
    return false;
  }
  skin_ = std::move(skin);
  owner_ = owner;
  // The owner's native window is passed only when the owner has one.
  native_ = NativeWindow::create(*this, owner && owner->native_ ? owner->native_.get() : nullptr, title, error);
  if (!native_) return false;
  // The notifier is registered only once the native window exists, and InitWindow runs last.
  m_pm.AddNotifier(this);
  InitWindow();
  return true;
}

void WindowImplBase::CenterWindow() {
  if (native_) native_->centerOver(owner_ ? owner_->native_.get() : nullptr);
}

void WindowImplBase::ShowWindow(bool show, bool takeFocus) {
  if (!native_) return;
  if (show) native_->show(takeFocus);
  else native_->hide();
}

int WindowImplBase::ShowModal() {
  if (!native_) return 0;
  ModalLoop modal;
  // onNativeDestroyed reads `modal_` to end this loop with the close result.
  modal_ = &modal;
  ShowWindow(true, true);
  // The window may be gone when the run returns (its final message may delete it):
  // only locals are used afterwards.
  std::weak_ptr<WindowImplBase*> selfAlive = alive_;
  std::weak_ptr<WindowImplBase*> ownerAlive;
  if (owner_) ownerAlive = owner_->alive_;
  // The owner is captured weakly, so an owner destroyed while the modal loop runs is skipped.
  const int result = modal.run([ownerAlive](bool enabled) {
    const std::shared_ptr<WindowImplBase*> owner = ownerAlive.lock();
    if (!owner || !*owner) return;
    (*owner)->EnableInput(enabled);
    // Back to the owner, not to whatever window the system would pick.
    if (enabled && (*owner)->native_ && (*owner)->IsWindowVisible()) (*owner)->native_->activate();
  });
  const std::shared_ptr<WindowImplBase*> stillHere = selfAlive.lock();
  // Touches `modal_` only when the window survived its own closing.
  if (stillHere && *stillHere) modal_ = nullptr;
  return result;
}

void WindowImplBase::Close(int result) { PostMessage(WM_CLOSE, result, 0); }

void WindowImplBase::Minimize() {
  if (native_) native_->minimize();
}

void WindowImplBase::Restore() {
  if (native_) native_->restore();
}

void WindowImplBase::ResizeClient(int cx, int cy) {
  if (native_) native_->resize(cx, cy);
}

void WindowImplBase::MoveWindow(int x, int y) {
  if (native_) native_->move(x, y);
}

UIRect WindowImplBase::GetWindowRect() const { return native_ ? native_->rect() : UIRect{}; }

bool WindowImplBase::IsWindowVisible() const { return native_ && native_->isVisible(); }

bool WindowImplBase::IsMinimized() const { return native_ && native_->isMinimized(); }

bool WindowImplBase::SetIcon(std::string_view imageName) {
  if (!native_ || !skin_) return false;
  const std::optional<std::string> bytes = skin_->read(imageName);
  return bytes && native_->setIcon(*bytes);
}

void WindowImplBase::EnableInput(bool enabled) { inputEnabled_ = enabled; }

// The message runs on a later turn of the UI thread and is dropped if the window is destroyed
// first.
void WindowImplBase::PostMessage(unsigned message, long wParam, long lParam) {
  std::weak_ptr<WindowImplBase*> alive = alive_;
  UIDispatcher::main().post([alive, message, wParam, lParam] {
    const std::shared_ptr<WindowImplBase*> window = alive.lock();
    if (window && *window) (*window)->HandleMessage(message, wParam, lParam);
  });
}

long WindowImplBase::SendMessage(unsigned message, long wParam, long lParam) {
  std::weak_ptr<WindowImplBase*> alive = alive_;
  // Yields 0 both when the window is gone and when the dispatcher dropped the task before it ran.
  const std::optional<long> answer = UIDispatcher::main().send([alive, message, wParam, lParam]() -> long {
    const std::shared_ptr<WindowImplBase*> window = alive.lock();
    return window && *window ? (*window)->HandleMessage(message, wParam, lParam) : 0;
  });
  return answer.value_or(0);
}

// Fails before Create, since there is no native window, and for a period of 0.
bool WindowImplBase::SetTimer(unsigned id, unsigned elapseMs) { return native_ && timers_.set(nullptr, id, elapseMs); }

void WindowImplBase::KillTimer(unsigned id) { timers_.kill(nullptr, id); }

unsigned long WindowImplBase::GetNativeId() const { return native_ ? native_->xid() : 0; }

void WindowImplBase::onTimer(CControlUI* control, unsigned id) {
  // A null control marks the window's own timer, delivered as WM_TIMER with the id in wParam.
  if (control) m_pm.OnTimer(control, id);
  else HandleMessage(WM_TIMER, static_cast<long>(id), 0);
}

void WindowImplBase::onNativeDestroyed() {
  timers_.clear();
  m_pm.RemoveNotifier(this);
  // The NativeWindow is inside its own destroy signal: it is let go of on a later turn.
  NativeWindow* gone = native_.release();
  UIDispatcher::main().post([gone] { delete gone; });
  if (modal_) {
    ModalLoop* modal = modal_;
    // Cleared before end, so ShowModal and any later close no longer see the finished loop.
    modal_ = nullptr;
    modal->end(closeResult_);
  }
  // Called last, because it may delete this window; nothing of the object is used after it.
  OnFinalMessage();
}

}  // namespace qm::ui
