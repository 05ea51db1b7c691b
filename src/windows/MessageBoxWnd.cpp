/*
 * Shows one message box modally and carries out what its buttons do. run creates a self-owning box
 * over an optional owner, restores that owner, centres the box and returns the ShowModal result.
 * InitWindow fills in the icon, the button labels and the message labels from the kind's
 * presentation. The texts come from the message_page of a control tree built from the language
 * file. OnClick turns a button name into a BoxAction through messageBoxAction, and act carries it
 * out through host_, which is the box itself unless another host was given.
 */
#include "windows/MessageBoxWnd.h"

#include <memory>

#include "Common/InstallWindow.h"
#include "Common/Languages.h"
#include "toolkit/CControlUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "logging/DiagnosticLog.h"
#include "toolkit/DialogBuilder.h"

namespace qm {

namespace {

constexpr int kAlternateLayoutKind = 5;

// Looks a label up inside the language page. A null page or an empty key gives "", so a missing
// language file blanks the text.
std::string textOf(ui::CControlUI* page, const char* key) {
  if (!page || !key || !*key) return {};
  const ui::CControlUI* label = ui::findControl(page, key);
  return label ? label->GetText() : std::string();
}

// A control the layout lacks is skipped, so a layout without one of the labels still loads.
void setText(ui::CPaintManagerUI& layout, const char* name, const std::string& text) {
  if (ui::CControlUI* control = layout.FindControl(name)) control->SetText(text);
}

}  // namespace

MessageBoxWnd::MessageBoxWnd(int kind, int languageIndex, const ui::ILayoutSource& skin, IMessageBoxHost* host,
                             std::function<void()> endProcess)
    : kind_(kind),
      languageIndex_(languageIndex),
      skin_(skin),
      host_(host ? *host : static_cast<IMessageBoxHost&>(*this)),
      endProcess_(std::move(endProcess)) {}

int MessageBoxWnd::run(int kind, int languageIndex, std::shared_ptr<const ui::ILayoutSource> skin,
                       ui::WindowImplBase* owner, std::function<void()> endProcess) {
  auto* box = new MessageBoxWnd(kind, languageIndex, *skin, nullptr, std::move(endProcess));
  box->owner_ = owner;
  std::string error;
  if (!box->Create(skin, owner, "MSGUIDemo", &error)) {
    QLOG << " Message box " << kind << " not shown: " << error;
    delete box;
    // 0 means the box never showed. Otherwise ShowModal gives 1 or 2 from the buttons, or 0 when
    // the system closed the box.
    return 0;
  }
  box->ownsItself_ = true;
  // A minimised main window comes back first.
  if (owner) owner->SendMessage(ui::WM_SYSCOMMAND, ui::SC_RESTORE);
  box->CenterWindow();
  return box->ShowModal();
}

void MessageBoxWnd::OnFinalMessage() {
  if (ownsItself_) delete this;
}

void MessageBoxWnd::postToOwner(int message) {
  if (owner_) owner_->PostMessage(static_cast<unsigned>(message));
}

void MessageBoxWnd::endProcess() {
  if (endProcess_) endProcess_();
}

// The layout file depends only on the kind: kind 5 loads MessageBox_down.xml and every other kind
// loads MessageBox.xml.
const char* MessageBoxWnd::skinFile() const { return messageBoxPresentation(kind_).layoutFile; }

void MessageBoxWnd::InitWindow(ui::CPaintManagerUI& layout) {
  // Kind 5's layout carries its own texts, so nothing is filled in for it.
  if (kind_ == kAlternateLayoutKind) return;
  const MessageBoxPresentation look = messageBoxPresentation(kind_);
  // A missing file or key leaves its text empty; the box still shows.
  std::unique_ptr<ui::CControlUI> texts;
  const std::string file = languageFilePath(languageIndex_);
  // An empty path skips the build, which leaves page null and every text empty.
  if (!file.empty()) texts = ui::buildControlTree(skin_, file);
  ui::CControlUI* page = texts ? ui::findControl(texts.get(), "message_page") : nullptr;

  if (ui::CControlUI* icon = layout.FindControl("iconimage")) icon->SetBkImage(look.icon);
  // btn_no is hidden only for single-button kinds; its text below is still set, to "" for them.
  if (!look.noVisible) {
    if (ui::CControlUI* no = layout.FindControl("btn_no")) no->SetVisible(false);
  }
  setText(layout, "btn_yes", textOf(page, look.yesKey));
  setText(layout, "btn_no", textOf(page, look.noKey));
  setText(layout, "msg_describe", textOf(page, look.describeKey));
  setText(layout, "msg_question", textOf(page, look.questionKey));
}

void MessageBoxWnd::OnClick(ui::TNotifyUI& msg) {
  // Only clicks with a sender are handled; any name other than the four buttons is ignored.
  if (msg.sType != "click" || !msg.pSender) return;
  const std::string& name = msg.pSender->GetName();
  if (name == "closebtn") {
    act(messageBoxAction(kind_, BoxButton::Close));
  } else if (name == "minbtn") {
    act(messageBoxAction(kind_, BoxButton::Minimise));
  } else if (name == "btn_yes") {
    act(messageBoxAction(kind_, BoxButton::Yes));
  } else if (name == "btn_no") {
    act(messageBoxAction(kind_, BoxButton::No));
  }
}

void MessageBoxWnd::act(BoxAction action) {
  switch (action) {
    case BoxAction::CloseYes: host_.close(1); break;
    case BoxAction::CloseNo: host_.close(2); break;
    case BoxAction::EndProcess: host_.endProcess(); break;
    // Posting first queues UM_CLEAR_DOWNLOAD for the owner ahead of the close, which also takes
    // effect on a later turn of the loop.
    case BoxAction::ClearThenCloseYes:
      host_.postToOwner(UM_CLEAR_DOWNLOAD);
      host_.close(1);
      break;
    case BoxAction::Minimise: host_.minimise(); break;
    case BoxAction::Nothing: break;
  }
}

}  // namespace qm
