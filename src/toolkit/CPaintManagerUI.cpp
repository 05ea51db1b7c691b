#include "toolkit/CPaintManagerUI.h"

#include <algorithm>
#include <utility>

#include "toolkit/CComboUI.h"
#include "toolkit/CContainerUI.h"
#include "toolkit/LayoutValues.h"
#include "toolkit/PaintPrimitives.h"

namespace qm::ui {

CPaintManagerUI::~CPaintManagerUI() {
  // Controls must not notify a manager that is going away.
  if (document_.root) document_.root->SetManager(nullptr);
}

bool CPaintManagerUI::loadLayout(const ILayoutSource& skin, const std::string& file,
                                 IDialogBuilderCallback* callback, std::string* error) {
  WindowDocument built;
  if (!buildWindowDocument(skin, file, built, callback, error)) return false;
  // The old controls may be in the middle of handling an event (a click that
  // rebuilds the window): they are forgotten first, then destroyed with the manager
  // still set, so each one stops its timers on the way out.
  WindowDocument old = std::exchange(document_, std::move(built));
  hot_ = pushed_ = nullptr;
  if (focus_ && host_) host_->showTextEntry(nullptr);
  focus_ = nullptr;
  old.root.reset();
  skin_ = &skin;
  images_.clear();
  document_.root->SetManager(this);
  NeedUpdate();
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
  if (!updateNeeded_) Invalidate(UIRect{0, 0, clientSize_.cx, clientSize_.cy});
  updateNeeded_ = true;
}

void CPaintManagerUI::Invalidate(const UIRect& area) {
  if (host_ && !isEmpty(area)) host_->invalidate(area);
}

void CPaintManagerUI::Paint(cairo_t* cr, const UIRect& area) {
  CControlUI* root = GetRoot();
  if (!root) return;
  if (updateNeeded_) {
    updateNeeded_ = false;
    root->SetPos(UIRect{0, 0, clientSize_.cx, clientSize_.cy});
    // Layout moved things under a still pointer.
    if (lastX_ >= 0) UpdateHot(lastX_, lastY_);
  }
  cairo_save(cr);
  // Rounded window corners are cut here too, so a window painted offscreen looks as
  // the shaped window on screen does.
  const UISize round = document_.window.roundCorner;
  addRoundedRect(cr, UIRect{0, 0, clientSize_.cx, clientSize_.cy}, round);
  cairo_clip(cr);
  root->DoPaint(cr, area);
  cairo_restore(cr);
}

CControlUI* CPaintManagerUI::FindControlAt(int x, int y) const {
  CControlUI* root = GetRoot();
  return root ? root->FindControlAt(x, y) : nullptr;
}

bool CPaintManagerUI::Send(CControlUI* control, UIEventType type, int x, int y) {
  if (!control) return false;
  const CControlUI::LifeToken alive = control->GetLifeToken();
  TEventUI event{type, control, x, y};
  control->DoEvent(event);
  return !alive.expired();
}

void CPaintManagerUI::UpdateHot(int x, int y) {
  CControlUI* over = FindControlAt(x, y);
  if (over == hot_) return;
  CControlUI* old = hot_;
  hot_ = over;
  const unsigned reaped = reaped_;
  if (old) Send(old, UIEventType::MouseLeave, x, y);
  // A leave handler that destroyed controls may have taken the new one with it.
  if (reaped != reaped_) over = hot_ = FindControlAt(x, y);
  if (over) Send(over, UIEventType::MouseEnter, x, y);
}

void CPaintManagerUI::OnMouseMove(int x, int y) {
  lastX_ = x;
  lastY_ = y;
  UpdateHot(x, y);
  if (host_) host_->setCursor(hot_ ? hot_->GetCursor(x, y) : CursorShape::Arrow);
  // While a press is captured, the pressed control follows the pointer everywhere.
  CControlUI* target = pushed_ ? pushed_ : hot_;
  if (target) Send(target, UIEventType::MouseMove, x, y);
}

void CPaintManagerUI::OnMouseLeave() {
  lastX_ = lastY_ = -1;
  CControlUI* old = hot_;
  hot_ = nullptr;
  if (old) Send(old, UIEventType::MouseLeave, -1, -1);
}

void CPaintManagerUI::OnButtonDown(int x, int y, int button) {
  lastX_ = x;
  lastY_ = y;
  UpdateHot(x, y);
  CControlUI* target = hot_;
  if (!target || !target->IsEnabled()) return;
  const CControlUI::LifeToken alive = target->GetLifeToken();
  if (target->IsFocusable()) {
    SetFocus(target);
    if (alive.expired()) return;
  }
  TEventUI event{UIEventType::ButtonDown, target, x, y, button};
  if (button == 1) {
    pushed_ = target;
    if (host_) host_->setCapture(true);
  }
  target->DoEvent(event);
}

void CPaintManagerUI::OnButtonUp(int x, int y, int button) {
  if (button != 1) return;
  // The click may run a modal loop or destroy the window: the press is forgotten
  // first, and nothing of the manager is touched after the control has the event.
  CControlUI* target = pushed_;
  pushed_ = nullptr;
  if (host_) host_->setCapture(false);
  if (!target) return;
  TEventUI event{UIEventType::ButtonUp, target, x, y, button};
  target->DoEvent(event);
}

void CPaintManagerUI::OnDoubleClick(int x, int y) {
  CControlUI* target = FindControlAt(x, y);
  if (target && target->IsEnabled()) Send(target, UIEventType::DoubleClick, x, y);
}

void CPaintManagerUI::OnMouseWheel(int x, int y, int delta) {
  CControlUI* target = FindControlAt(x, y);
  if (!target) return;
  TEventUI event{UIEventType::ScrollWheel, target, x, y};
  event.wheelDelta = delta;
  target->DoEvent(event);
}

void CPaintManagerUI::OnKeyDown(UIKey key, unsigned modifiers) {
  if (key == UIKey::Tab) {
    SetNextTabControl((modifiers & kModShift) == 0);
    return;
  }
  if (!focus_) return;
  TEventUI event{UIEventType::KeyDown, focus_};
  event.key = key;
  event.modifiers = modifiers;
  focus_->DoEvent(event);
}

void CPaintManagerUI::CancelPress() {
  CControlUI* target = pushed_;
  pushed_ = nullptr;
  if (host_) host_->setCapture(false);
  // Released far outside, so it cannot count as a click.
  if (target) Send(target, UIEventType::ButtonUp, -1000000, -1000000);
}

void CPaintManagerUI::OnFocusChanged(bool windowHasFocus) {
  if (!windowHasFocus) CancelPress();
  // The focused control keeps its focus and repaints with or without it.
  if (focus_) focus_->Invalidate();
}

void CPaintManagerUI::OnTimer(CControlUI* control, unsigned id) {
  if (!control) return;
  TEventUI event{UIEventType::Timer, control};
  event.timerId = id;
  control->DoEvent(event);
}

bool CPaintManagerUI::IsCaptionAt(int x, int y) const {
  // The caption rectangle counts from the window's edges; its bottom value is a
  // height from the top.
  const UIRect& caption = document_.window.caption;
  const UIRect area{caption.left, caption.top, clientSize_.cx - caption.right, caption.bottom};
  if (!contains(area, x, y)) return false;
  const CControlUI* over = FindControlAt(x, y);
  return !over || !over->IsInteractiveAt(x, y);
}

void CPaintManagerUI::SetFocus(CControlUI* control) {
  if (control == focus_) return;
  CControlUI* old = focus_;
  focus_ = control;
  const unsigned reaped = reaped_;
  if (old) Send(old, UIEventType::KillFocus);
  // The kill-focus handler may have destroyed the control taking the focus.
  if (reaped != reaped_ && focus_ != control) return;
  if (control) Send(control, UIEventType::SetFocus);
}

namespace {

void collectFocusable(CControlUI& control, std::vector<CControlUI*>& out) {
  if (!control.IsVisible()) return;
  if (control.IsFocusable() && control.IsEnabled()) out.push_back(&control);
  CContainerUI* container = control.AsContainer();
  // A combo's entries live in its drop-down, not in the window's Tab order.
  if (!container || dynamic_cast<CComboUI*>(&control)) return;
  for (int i = 0; i < container->GetCount(); ++i) {
    if (container->IsItemShown(i)) collectFocusable(*container->GetItemAt(i), out);
  }
}

bool isInside(const CControlUI* control, const CControlUI* subtree) {
  for (; control; control = control->GetParent()) {
    if (control == subtree) return true;
  }
  return false;
}

}  // namespace

bool CPaintManagerUI::SetNextTabControl(bool forward) {
  std::vector<CControlUI*> order;
  if (GetRoot()) collectFocusable(*GetRoot(), order);
  if (order.empty()) return false;
  const auto current = std::find(order.begin(), order.end(), focus_);
  std::size_t next = 0;
  if (current == order.end()) {
    next = forward ? 0 : order.size() - 1;
  } else {
    const std::size_t at = static_cast<std::size_t>(current - order.begin());
    next = forward ? (at + 1) % order.size() : (at + order.size() - 1) % order.size();
  }
  SetFocus(order[next]);
  return true;
}

bool CPaintManagerUI::SetTimer(CControlUI* control, unsigned id, unsigned elapseMs) {
  return host_ && control && host_->setTimer(control, id, elapseMs);
}

void CPaintManagerUI::KillTimer(CControlUI* control, unsigned id) {
  if (host_ && control) host_->killTimer(control, id);
}

void CPaintManagerUI::ReapControl(CControlUI* control) {
  ++reaped_;
  if (hot_ == control) hot_ = nullptr;
  if (pushed_ == control) pushed_ = nullptr;
  if (focus_ == control) {
    focus_ = nullptr;
    if (host_) host_->showTextEntry(nullptr);
  }
  if (host_) host_->killTimers(control);
}

void CPaintManagerUI::ForgetState(CControlUI* subtree) {
  if (!subtree) return;
  if (isInside(hot_, subtree)) hot_ = nullptr;
  if (isInside(pushed_, subtree)) {
    pushed_ = nullptr;
    if (host_) host_->setCapture(false);
  }
  if (isInside(focus_, subtree)) SetFocus(nullptr);
}

void CPaintManagerUI::AddImage(const std::string& name, cairo_surface_t* surface) {
  if (!surface) return;
  runtimeImages_[normalizeEntryName(name)] = std::make_unique<SurfaceRef>(surface);
  Invalidate(UIRect{0, 0, clientSize_.cx, clientSize_.cy});
}

void CPaintManagerUI::RemoveImage(const std::string& name) {
  if (runtimeImages_.erase(normalizeEntryName(name)) > 0) Invalidate(UIRect{0, 0, clientSize_.cx, clientSize_.cy});
}

cairo_surface_t* CPaintManagerUI::GetRegisteredImage(std::string_view name) const {
  const auto found = runtimeImages_.find(normalizeEntryName(name));
  return found == runtimeImages_.end() ? nullptr : found->second->surface;
}

cairo_surface_t* CPaintManagerUI::GetImage(const ImageDescriptor& image) {
  if (image.file.empty()) return nullptr;
  if (cairo_surface_t* registered = GetRegisteredImage(image.file)) return registered;
  if (!skin_) return nullptr;
  UIColor mask = image.mask.value_or(0);
  if (!image.mask) {
    if (const ImageDeclaration* declared = GetImageDeclaration(image.file)) mask = declared->mask;
  }
  return images_.get(*skin_, image.file, mask);
}

}  // namespace qm::ui
