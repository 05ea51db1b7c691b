// The system's own dialogs, for the few places that use no skin: the folder chooser of
// the settings panel and the plain error box of the launch splash. UI thread only; both
// run a nested loop until the user answers.
#pragma once

#include <optional>
#include <string>

namespace qm::ui {

// A folder of the file system, or empty when the user cancelled.
std::optional<std::string> chooseFolder();

// A message with one OK button; returns when it has been dismissed.
void showErrorBox(const std::string& title, const std::string& text);

}  // namespace qm::ui
