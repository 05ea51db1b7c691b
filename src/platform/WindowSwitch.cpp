#include "WindowSwitch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <vector>

namespace qm::platform {

namespace {

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

// Client windows sit below the window manager's frames; nothing sensible nests deeper.
constexpr int kTreeDepthLimit = 4;

bool hasClass(Display* display, Window window, const std::string& windowClass) {
  XClassHint hint{};
  if (!XGetClassHint(display, window, &hint)) return false;
  const bool matches = (hint.res_class && windowClass == hint.res_class) ||
                       (hint.res_name && windowClass == hint.res_name);
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return matches;
}

// The window manager's list of managed top-level windows; empty without one.
std::vector<Window> clientList(Display* display) {
  const Atom property = XInternAtom(display, "_NET_CLIENT_LIST", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<Window> clients;
  if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1 << 16, False, XA_WINDOW,
                         &type, &format, &count, &after, &data) == Success &&
      data && type == XA_WINDOW && format == 32) {
    const auto* windows = reinterpret_cast<const Window*>(data);
    clients.assign(windows, windows + count);
  }
  if (data) XFree(data);
  return clients;
}

std::optional<Window> searchTree(Display* display, Window parent, const std::string& windowClass, int depth) {
  Window root = 0, parentOut = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, parent, &root, &parentOut, &children, &count)) return std::nullopt;
  std::optional<Window> found;
  for (unsigned int i = 0; i < count && !found; ++i) {
    if (hasClass(display, children[i], windowClass)) {
      found = children[i];
    } else if (depth + 1 < kTreeDepthLimit) {
      found = searchTree(display, children[i], windowClass, depth + 1);
    }
  }
  if (children) XFree(children);
  return found;
}

std::optional<Window> findOn(Display* display, const std::string& windowClass) {
  for (Window client : clientList(display)) {
    if (hasClass(display, client, windowClass)) return client;
  }
  return searchTree(display, DefaultRootWindow(display), windowClass, 0);
}

DisplayHandle openDisplay() {
  // A window that vanishes between the lookup and a query raises an X error; the default
  // handler would end the process.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  return DisplayHandle(XOpenDisplay(nullptr));
}

// The window manager's activation request, as a pager or task bar sends it (source 2):
// it restores a minimised window, raises it and gives it the focus.
void requestActivation(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

}  // namespace

std::optional<X11Window> findWindowOfClass(const std::string& windowClass) {
  DisplayHandle display = openDisplay();
  if (!display) return std::nullopt;
  std::optional<Window> window = findOn(display.get(), windowClass);
  if (!window) return std::nullopt;
  return static_cast<X11Window>(*window);
}

bool switchToWindowOfClass(const std::string& windowClass) {
  DisplayHandle display = openDisplay();
  if (!display) return false;
  std::optional<Window> window = findOn(display.get(), windowClass);
  if (!window) return false;
  // Without a window manager nobody answers the request: map and raise it ourselves.
  XMapRaised(display.get(), *window);
  requestActivation(display.get(), *window);
  XSync(display.get(), False);
  return true;
}

}  // namespace qm::platform
