#include "toolkit/CPaintManagerUI.h"

#include <algorithm>

#include "toolkit/LayoutValues.h"

namespace qm::ui {

CPaintManagerUI::~CPaintManagerUI() {
  // Controls must not notify a manager that is going away.
  if (document_.root) document_.root->SetManager(nullptr);
}

bool CPaintManagerUI::loadLayout(const ILayoutSource& skin, const std::string& file,
                                 IDialogBuilderCallback* callback, std::string* error) {
  WindowDocument built;
  if (!buildWindowDocument(skin, file, built, callback, error)) return false;
  if (document_.root) document_.root->SetManager(nullptr);
  document_ = std::move(built);
  document_.root->SetManager(this);
  return true;
}

CControlUI* CPaintManagerUI::FindControl(std::string_view name) const {
  return findControl(document_.root.get(), name);
}

const FontInfo* CPaintManagerUI::GetFont(int index) const {
  if (index == -1) index = document_.defaultFont;
  if (index < 0 || index >= GetFontCount()) return nullptr;
  return &document_.fonts[static_cast<std::size_t>(index)];
}

const ImageDeclaration* CPaintManagerUI::GetImageDeclaration(std::string_view name) const {
  const auto found = document_.images.find(normalizeEntryName(name));
  return found == document_.images.end() ? nullptr : &found->second;
}

const std::string* CPaintManagerUI::GetDefaultAttributeList(std::string_view className) const {
  const auto found = document_.defaults.find(className);
  return found == document_.defaults.end() ? nullptr : &found->second;
}

void CPaintManagerUI::AddNotifier(INotifyUI* notifier) {
  if (notifier && std::find(notifiers_.begin(), notifiers_.end(), notifier) == notifiers_.end()) {
    notifiers_.push_back(notifier);
  }
}

void CPaintManagerUI::RemoveNotifier(INotifyUI* notifier) {
  notifiers_.erase(std::remove(notifiers_.begin(), notifiers_.end(), notifier), notifiers_.end());
}

void CPaintManagerUI::SendNotify(CControlUI* sender, const std::string& type, long wParam, long lParam) {
  TNotifyUI msg{type, sender, wParam, lParam};
  // A listener may add or remove listeners while handling the message.
  const std::vector<INotifyUI*> listeners = notifiers_;
  for (INotifyUI* listener : listeners) listener->Notify(msg);
}

void CPaintManagerUI::SetHost(IWindowHost* host) { host_ = host; }

void CPaintManagerUI::SetClientSize(UISize size) {
  if (size == clientSize_) return;
  clientSize_ = size;
  NeedUpdate();
}

void CPaintManagerUI::NeedUpdate() {
  updateNeeded_ = true;
  Invalidate(UIRect{0, 0, clientSize_.cx, clientSize_.cy});
}

void CPaintManagerUI::Invalidate(const UIRect& area) {
  if (host_) host_->invalidate(area);
}

void CPaintManagerUI::Paint(cairo_t* cr, const UIRect& area) {
  CControlUI* root = GetRoot();
  if (!root) return;
  if (updateNeeded_) {
    updateNeeded_ = false;
    root->SetPos(UIRect{0, 0, clientSize_.cx, clientSize_.cy});
  }
  root->DoPaint(cr, area);
}

CControlUI* CPaintManagerUI::FindControlAt(int x, int y) const {
  CControlUI* root = GetRoot();
  return root ? root->FindControlAt(x, y) : nullptr;
}

void CPaintManagerUI::OnMouseMove(int x, int y) {
  TEventUI event{UIEventType::MouseMove};
  event.x = x;
  event.y = y;
  CControlUI* target = pushed_ ? pushed_ : FindControlAt(x, y);
  if (target) {
    event.pSender = target;
    target->DoEvent(event);
  }
}

void CPaintManagerUI::OnMouseLeave() { hot_ = nullptr; }

void CPaintManagerUI::OnButtonDown(int x, int y, int button) {
  CControlUI* target = FindControlAt(x, y);
  if (!target) return;
  pushed_ = target;
  TEventUI event{UIEventType::ButtonDown, target, x, y, button};
  target->DoEvent(event);
}

void CPaintManagerUI::OnButtonUp(int x, int y, int button) {
  // The handler may run a modal loop or destroy the control: forget it first.
  CControlUI* target = pushed_;
  pushed_ = nullptr;
  if (!target) return;
  TEventUI event{UIEventType::ButtonUp, target, x, y, button};
  target->DoEvent(event);
}

void CPaintManagerUI::OnDoubleClick(int x, int y) {
  CControlUI* target = FindControlAt(x, y);
  if (!target) return;
  TEventUI event{UIEventType::DoubleClick, target, x, y};
  target->DoEvent(event);
}

void CPaintManagerUI::OnMouseWheel(int x, int y, int delta) {
  CControlUI* target = FindControlAt(x, y);
  if (!target) return;
  TEventUI event{UIEventType::ScrollWheel, target, x, y};
  event.wheelDelta = delta;
  target->DoEvent(event);
}

void CPaintManagerUI::OnKeyDown(UIKey key, unsigned modifiers) {
  if (!focus_) return;
  TEventUI event{UIEventType::KeyDown, focus_};
  event.key = key;
  event.modifiers = modifiers;
  focus_->DoEvent(event);
}

void CPaintManagerUI::OnFocusChanged(bool windowHasFocus) {
  if (!windowHasFocus) SetFocus(nullptr);
}

void CPaintManagerUI::OnTimer(CControlUI* control, unsigned id) {
  if (!control) return;
  TEventUI event{UIEventType::Timer, control};
  event.timerId = id;
  control->DoEvent(event);
}

bool CPaintManagerUI::IsCaptionAt(int x, int y) const {
  const UIRect& caption = document_.window.caption;
  const bool inside = x >= caption.left && y >= caption.top &&
                      (caption.right == 0 || x < clientSize_.cx - caption.right) &&
                      (caption.bottom == 0 ? y < caption.top : y < caption.bottom);
  return inside && FindControlAt(x, y) == nullptr;
}

void CPaintManagerUI::SetFocus(CControlUI* control) {
  if (control == focus_) return;
  CControlUI* old = focus_;
  focus_ = control;
  if (old) {
    TEventUI event{UIEventType::KillFocus, old};
    old->DoEvent(event);
  }
  if (control) {
    TEventUI event{UIEventType::SetFocus, control};
    control->DoEvent(event);
  }
}

bool CPaintManagerUI::SetTimer(CControlUI* control, unsigned id, unsigned elapseMs) {
  return host_ && control && host_->setTimer(control, id, elapseMs);
}

void CPaintManagerUI::KillTimer(CControlUI* control, unsigned id) {
  if (host_ && control) host_->killTimer(control, id);
}

void CPaintManagerUI::ReapControl(CControlUI* control) {
  if (hot_ == control) hot_ = nullptr;
  if (pushed_ == control) pushed_ = nullptr;
  if (focus_ == control) focus_ = nullptr;
  if (host_) host_->killTimers(control);
}

void CPaintManagerUI::AddImage(const std::string& name, cairo_surface_t* surface) {
  if (!surface) return;
  runtimeImages_[name] = std::make_unique<SurfaceRef>(surface);
  NeedUpdate();
}

void CPaintManagerUI::RemoveImage(const std::string& name) {
  if (runtimeImages_.erase(name) > 0) NeedUpdate();
}

cairo_surface_t* CPaintManagerUI::GetRegisteredImage(std::string_view name) const {
  const auto found = runtimeImages_.find(name);
  return found == runtimeImages_.end() ? nullptr : found->second->surface;
}

}  // namespace qm::ui
