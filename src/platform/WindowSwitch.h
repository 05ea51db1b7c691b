// Single instance: a running Setup is recognised by its main window's class on the user's
// X display (the WM_CLASS class "QUILLMARSH_UI_Frame"), and a second start switches to
// that window instead of opening another.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qm::platform {

using X11Window = unsigned long;

// A top-level window of that class on the display named by $DISPLAY: first among the
// window manager's clients (_NET_CLIENT_LIST), else in the window tree. Nothing without
// a display.
std::optional<X11Window> findWindowOfClass(const std::string& windowClass);

// Switches to such a window as a task switch does: restored when minimised, raised and
// activated (through the window manager when one runs). False when there is none.
bool switchToWindowOfClass(const std::string& windowClass);

}  // namespace qm::platform
