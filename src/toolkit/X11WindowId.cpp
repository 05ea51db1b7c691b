/*
 * Returns the X11 window id behind a GTK widget, or 0 when it has none.
 */
#include "toolkit/X11WindowId.h"

#include <gdk/gdkx.h>

namespace qm::ui {

unsigned long x11WindowId(GtkWidget* widget) {
  GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
  return window && GDK_IS_X11_WINDOW(window) ? gdk_x11_window_get_xid(window) : 0;
}

}  // namespace qm::ui
