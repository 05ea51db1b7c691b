// Holds one window's built layout: the window attributes, fonts, named images, class
// defaults and the control tree, and passes the controls' notifications on to the
// window's listeners.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/CControlUI.h"
#include "toolkit/DialogBuilder.h"
#include "toolkit/LayoutSource.h"
#include "toolkit/WindowDocument.h"

namespace qm::ui {

class CPaintManagerUI {
 public:
  CPaintManagerUI() = default;
  ~CPaintManagerUI();
  CPaintManagerUI(const CPaintManagerUI&) = delete;
  CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

  // Builds `file` of the skin package. On failure the manager keeps what it had and
  // *error says why.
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
  // The image declared under that name (letter case and separators ignored), or null.
  const ImageDeclaration* GetImageDeclaration(std::string_view name) const;
  // The Default attribute list of a control class, or null.
  const std::string* GetDefaultAttributeList(std::string_view className) const;

  void AddNotifier(INotifyUI* notifier);
  void RemoveNotifier(INotifyUI* notifier);
  // Delivers a notification to every listener, in the order they were added.
  void SendNotify(CControlUI* sender, const std::string& type, long wParam = 0, long lParam = 0);

 private:
  WindowDocument document_;
  std::vector<INotifyUI*> notifiers_;
};

}  // namespace qm::ui
