// The wizard's message box: a skinned modal window whose texts come from the language
// file of the wizard's language and whose buttons carry their own consequences (close,
// end the process, ask the main window to delete the download).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "toolkit/WindowImplBase.h"
#include "windows/MessageBoxKinds.h"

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

class MessageBoxWnd final : public ui::WindowImplBase, private IMessageBoxHost {
 public:
  // With no host the box acts through its own window: it closes itself, posts to its
  // owner and ends the process through endProcess.
  MessageBoxWnd(int kind, int languageIndex, const ui::ILayoutSource& skin, IMessageBoxHost* host = nullptr,
                std::function<void()> endProcess = {});

  // Creates a box over `owner`, restores the owner, centres the box over it and runs it
  // modally; returns the code it was closed with (0: closed by the system). The box
  // deletes itself when its window is gone.
  static int run(int kind, int languageIndex, std::shared_ptr<const ui::ILayoutSource> skin,
                 ui::WindowImplBase* owner, std::function<void()> endProcess);

  // The layout the kind is built from.
  const char* skinFile() const;
  // Fills the icon and the texts (every kind but the alternate layout's).
  void InitWindow(ui::CPaintManagerUI& layout);
  // "click" notifications of the box's buttons.
  void OnClick(ui::TNotifyUI& msg) override;

  int kind() const { return kind_; }

  // WindowImplBase
  std::string GetWindowClassName() const override { return kMessageBoxClassName; }
  std::string GetSkinFile() const override { return skinFile(); }
  void InitWindow() override { InitWindow(m_pm); }
  void OnFinalMessage() override;

 private:
  void act(BoxAction action);
  // IMessageBoxHost, through the box's own window.
  void close(int code) override { Close(code); }
  void minimise() override { Minimize(); }
  void postToOwner(int message) override;
  void endProcess() override;

  int kind_;
  int languageIndex_;
  const ui::ILayoutSource& skin_;
  IMessageBoxHost& host_;
  std::function<void()> endProcess_;
  ui::WindowImplBase* owner_ = nullptr;
  bool ownsItself_ = false;
};

}  // namespace qm
