/*
 * Holds the table of message-box kinds as two pure functions. messageBoxPresentation gives each
 * kind's layout file, its icon and the language-file label names for its texts. messageBoxAction
 * maps a kind and a pressed button to a BoxAction. Three helper predicates group the kinds whose
 * buttons end the process, clear the download or ask a question. boxActionName gives each action a
 * short readable name.
 */
#include "windows/MessageBoxKinds.h"

namespace qm {

namespace {

constexpr const char* kLayout = "MessageBox.xml";
constexpr const char* kAlternateLayout = "MessageBox_down.xml";
constexpr const char* kHelpIcon = "skin\\message_help.png";
constexpr const char* kExclamationIcon = "skin\\message_exclamation.png";

// Only the alternate layout's kind; it carries its own texts.
constexpr int kAlternateLayoutKind = 5;

// These are the network-failure kinds; for them, both the close button and Yes end the process.
bool endsProcess(int kind) {
  return kind == static_cast<int>(MessageBoxKind::UrlFail) ||
         kind == static_cast<int>(MessageBoxKind::InternetFail) ||
         kind == static_cast<int>(MessageBoxKind::InternetTimeout);
}

// For these kinds, Yes posts a download clear to the owner before closing with code 1.
bool clearsDownload(int kind) {
  return kind == static_cast<int>(MessageBoxKind::InstallRunTimeOut) ||
         kind == static_cast<int>(MessageBoxKind::MD5Fail);
}

// For these kinds No closes with code 2; for any other kind No does nothing.
bool asksQuestion(int kind) {
  return kind == static_cast<int>(MessageBoxKind::Replace) ||
         kind == static_cast<int>(MessageBoxKind::Cancel) ||
         kind == static_cast<int>(MessageBoxKind::AppExist);
}

}  // namespace

MessageBoxPresentation messageBoxPresentation(int kind) {
  switch (static_cast<MessageBoxKind>(kind)) {
    case MessageBoxKind::Replace:
      // Fields in order: layout, icon, the describe, question, yes and no label names, and whether
      // btn_no shows.
      return {kLayout, kHelpIcon, "ReplaceDesText", "ReplaceQueText", "ReplaceText", "CancelText", true};
    case MessageBoxKind::Cancel:
      return {kLayout, kHelpIcon, "CancelDesText", "CancelQueText", "YesText", "NoText", true};
    case MessageBoxKind::AppExist:
      return {kLayout, kHelpIcon, "AppExistDesText", "AppExistQueText", "YesText", "NoText", true};
    // A single-button kind: there is no question or No text, and btn_no is hidden.
    case MessageBoxKind::PathError:
      return {kLayout, kExclamationIcon, "PathErrorDesText", "", "OkButtonText", "", false};
    case MessageBoxKind::InstallRunTimeOut:
      return {kLayout, kExclamationIcon, "InstallRunTimeOutDesText", "InstallRunTimeOutQueText",
              "ConfirmText", "CancelText", false};
    case MessageBoxKind::MD5Fail:
      return {kLayout, kExclamationIcon, "MD5FailDesText", "MD5FailQueText", "ConfirmText", "CancelText", false};
    case MessageBoxKind::UrlFail:
      // The language files spell this key so.
      return {kLayout, kExclamationIcon, "UrlFailDexText", "UrlFailQueText", "ConfirmText", "CancelText", false};
    case MessageBoxKind::InternetFail:
      return {kLayout, kExclamationIcon, "InternetFailDesText", "InternetFailQueText", "ConfirmText",
              "CancelText", false};
    case MessageBoxKind::InternetTimeout:
      return {kLayout, kExclamationIcon, "InternetTimeoutDesText", "InternetTimeoutQueText", "ConfirmText",
              "CancelText", false};
    case MessageBoxKind::NoEnoughSpace:
      return {kLayout, kExclamationIcon, "NoEnoughSpaceDesText", "", "OkButtonText", "", false};
  }
  // Kinds outside the switch, including 1 and 5, arrive here. Only kind 5 gets the alternate
  // layout; both get no icon, empty keys and a visible btn_no.
  return {kind == kAlternateLayoutKind ? kAlternateLayout : kLayout, "", "", "", "", "", true};
}

BoxAction messageBoxAction(int kind, BoxButton button) {
  switch (button) {
    case BoxButton::Close:
      // Close ends the process only for the network failures; every other kind closes with code 2,
      // the same as No.
      return endsProcess(kind) ? BoxAction::EndProcess : BoxAction::CloseNo;
    case BoxButton::Minimise:
      return BoxAction::Minimise;
    case BoxButton::Yes:
      // Yes ends the process for Cancel as well as for the network failures. For example, Cancel
      // gives EndProcess, MD5Fail gives ClearThenCloseYes and PathError gives CloseYes.
      if (endsProcess(kind) || kind == static_cast<int>(MessageBoxKind::Cancel)) return BoxAction::EndProcess;
      if (clearsDownload(kind)) return BoxAction::ClearThenCloseYes;
      return BoxAction::CloseYes;
    case BoxButton::No:
      return asksQuestion(kind) ? BoxAction::CloseNo : BoxAction::Nothing;
  }
  // Reached only for values outside the enum, since every enumerator returns inside the switch.
  return BoxAction::Nothing;
}

const char* boxActionName(BoxAction action) {
  switch (action) {
    case BoxAction::CloseYes: return "close 1";
    case BoxAction::CloseNo: return "close 2";
    case BoxAction::EndProcess: return "end process";
    case BoxAction::ClearThenCloseYes: return "clear download, close 1";
    case BoxAction::Minimise: return "minimise";
    case BoxAction::Nothing: return "nothing";
  }
  // Reached only for values outside the enum, since every enumerator returns above.
  return "invalid";
}

}  // namespace qm
