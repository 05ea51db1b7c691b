// What each kind of message box shows and what its buttons do. The box window reads its
// texts and its consequences from here, so the table can be checked without a window.
#pragma once

#include <string>

#include "Common/InstallWindow.h"

namespace qm {

struct MessageBoxPresentation {
  const char* layoutFile;    // the box's layout in the skin package
  const char* icon;          // background image of "iconimage"
  const char* describeKey;   // label names inside "message_page"; "" = no text
  const char* questionKey;
  const char* yesKey;
  const char* noKey;
  bool noVisible;            // "btn_no" shown
};

// The presentation of a kind. Kinds without a row (1, 5) show the plain layout with no
// texts, as the layout gives them.
MessageBoxPresentation messageBoxPresentation(int kind);

// What pressing one of the box's buttons does.
enum class BoxAction {
  CloseYes,           // close the box with code 1
  CloseNo,            // close the box with code 2
  EndProcess,         // end the process at once with exit code 0
  ClearThenCloseYes,  // post UM_CLEAR_DOWNLOAD to the owner, then close with code 1
  Minimise,           // minimise the box
  Nothing,            // not one of the box's buttons
};

enum class BoxButton { Close, Minimise, Yes, No };

BoxAction messageBoxAction(int kind, BoxButton button);

const char* boxActionName(BoxAction action);

}  // namespace qm
