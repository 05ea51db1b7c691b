// The X11 id of a GTK window. On its own because the X11 headers define names (such
// as CursorShape) that clash with the kit's.
#pragma once

#include <gtk/gtk.h>

namespace qm::ui {

// 0 when the widget has no X11 window yet.
unsigned long x11WindowId(GtkWidget* widget);

}  // namespace qm::ui
