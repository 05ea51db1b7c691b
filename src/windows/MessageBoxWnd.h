// The wizard's message box: a skinned modal window whose texts come from the language
// file of the wizard's language and whose buttons carry their own consequences (close,
// end the process, ask the main window to delete the download).
#pragma once

#include <string>

#include "windows/MessageBoxKinds.h"
#include "toolkit/UITypes.h"

namespace qm {

namespace ui {
class CPaintManagerUI;
class ILayoutSource;
}  // namespace ui

inline constexpr const char* kMessageBoxClassName = "MESSAGEBOX_UI_Frame";

// What a box asks of the window that shows it.
class IMessageBoxHost {
 public:
  virtual ~IMessageBoxHost() = default;
  // Ends the modal run with this code and closes the box.
  virtual void close(int code) = 0;
  virtual void minimise() = 0;
  // Posts a window message to the box's owner, the main window.
  virtual void postToOwner(int message) = 0;
  // Ends the process at once with exit code 0.
  virtual void endProcess() = 0;
};

class MessageBoxWnd {
 public:
  MessageBoxWnd(int kind, int languageIndex, const ui::ILayoutSource& skin, IMessageBoxHost& host);

  // The layout the kind is built from.
  const char* skinFile() const;
  // Fills the icon and the texts (every kind but the alternate layout's).
  void InitWindow(ui::CPaintManagerUI& layout);
  // "click" notifications of the box's buttons.
  void Notify(const ui::TNotifyUI& msg);

  int kind() const { return kind_; }

 private:
  void act(BoxAction action);

  int kind_;
  int languageIndex_;
  const ui::ILayoutSource& skin_;
  IMessageBoxHost& host_;
};

}  // namespace qm
