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

}  // namespace qm::ui
