// The peer of the first-frame benchmark: the least a GTK 3 program does to show one
// window with one image. Argument: the image file.
#include <gtk/gtk.h>

#include "FirstFrameReport.h"

namespace {

gboolean afterDraw(GtkWidget*, cairo_t*, gpointer) { qm::bench::reportFirstFrameAndExit(); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s IMAGE\n", argv[0]);
    return 2;
  }
  gdk_set_allowed_backends("x11");
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_container_add(GTK_CONTAINER(window), gtk_image_new_from_file(argv[1]));
  g_signal_connect_after(window, "draw", G_CALLBACK(afterDraw), nullptr);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  gtk_widget_show_all(window);
  gtk_main();
  return 1;
}
