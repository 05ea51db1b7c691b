/*
 * Builds and drives the GTK window behind a WindowImplBase. create checks that GTK started, then
 * build makes an undecorated, fixed-size top-level holding a GtkFixed with a drawing area, picks
 * how rounding and transparency are done, wires the signals and registers itself as the paint
 * manager's host. The static handlers forward GTK events to the owner's CPaintManagerUI, dropping
 * input while the owner has it disabled, and the manager calls back through the IWindowHost
 * methods for repaints, timers, capture, cursors, the native entry and the drop-down. onDestroy
 * unhooks everything before telling the owner, which may delete this object.
 */
#include "toolkit/NativeWindow.h"

#include <algorithm>

#include "toolkit/DropDownPopup.h"
#include "toolkit/NativeTextEntry.h"
#include "toolkit/OffscreenRender.h"
#include "toolkit/WindowImplBase.h"
#include "toolkit/X11WindowId.h"

namespace qm::ui {

namespace {

// The size a window gets when its layout names none.
constexpr UISize kFallbackSize{600, 400};

// GTK is set up once, on the UI thread, for the X11 backend (WM_CLASS, shapes and the
// single-instance lookup are X11 notions).
bool ensureGtk(std::string* error) {
  // The static local runs the setup once per process; a failed init is remembered, so every later
  // call fails too and fills *error when one is given.
  static const bool ready = [] {
    gdk_set_allowed_backends("x11");
    return gtk_init_check(nullptr, nullptr) != FALSE;
  }();
  if (!ready && error) *error = "no X11 display could be opened";
  return ready;
}

// The corner rounding as the layouts give it: the width and height of the ellipse that
// cuts each corner.
void roundedRectPath(cairo_t* cr, int width, int height, UISize round) {
  // round holds full ellipse sizes, so the radii are halves: round {10, 6} gives rx 5, ry 3. A
  // zero or negative value in either falls back to a plain rectangle.
  const double rx = round.cx / 2.0, ry = round.cy / 2.0;
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(cr, 0, 0, width, height);
    return;
  }
  cairo_new_sub_path(cr);
  // Corner centres go clockwise from the top-right, each arc starting where the previous one ends
  // (-pi/2, 0, pi/2, pi), so cairo joins the four quarter arcs with straight edges into one closed
  // outline.
  const struct {
    double cx, cy, from;
  } corners[] = {{width - rx, ry, -G_PI / 2}, {width - rx, height - ry, 0}, {rx, height - ry, G_PI / 2}, {rx, ry, G_PI}};
  for (const auto& corner : corners) {
    cairo_save(cr);
    cairo_translate(cr, corner.cx, corner.cy);
    // Scaling the unit circle by rx and ry turns it into a quarter ellipse; save and restore keep
    // the scale from reaching the next corner, while points already added to the path stay as
    // drawn.
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, corner.from, corner.from + G_PI / 2);
    cairo_restore(cr);
  }
  cairo_close_path(cr);
}

// The pixels of `surface` that are not fully transparent, as a region.
cairo_region_t* opaqueRegion(cairo_surface_t* surface) { return gdk_cairo_region_create_from_surface(surface); }

cairo_region_t* roundedRegion(int width, int height, UISize round) {
  // An A8 mask filled without antialiasing has only fully opaque or fully clear pixels, so the
  // region has hard edges.
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  cairo_t* cr = cairo_create(mask);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  roundedRectPath(cr, width, height, round);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_region_t* region = opaqueRegion(mask);
  cairo_surface_destroy(mask);
  return region;
}

// Only keys the manager handles are named; anything else is Other, which onKeyPress passes on to
// GTK. Shift+Tab arrives as ISO_Left_Tab and maps to Tab, with Shift kept in the modifiers.
UIKey keyOf(guint keyval) {
  switch (keyval) {
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab: return UIKey::Tab;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter: return UIKey::Return;
    case GDK_KEY_Escape: return UIKey::Escape;
    case GDK_KEY_space: return UIKey::Space;
    case GDK_KEY_Left: return UIKey::Left;
    case GDK_KEY_Right: return UIKey::Right;
    case GDK_KEY_Up: return UIKey::Up;
    case GDK_KEY_Down: return UIKey::Down;
    case GDK_KEY_Home: return UIKey::Home;
    case GDK_KEY_End: return UIKey::End;
    case GDK_KEY_Page_Up: return UIKey::PageUp;
    case GDK_KEY_Page_Down: return UIKey::PageDown;
    default: return UIKey::Other;
  }
}

// Mod1 is taken as Alt; every other modifier bit is dropped.
unsigned modifiersOf(guint state) {
  unsigned mods = 0;
  if (state & GDK_SHIFT_MASK) mods |= kModShift;
  if (state & GDK_CONTROL_MASK) mods |= kModControl;
  if (state & GDK_MOD1_MASK) mods |= kModAlt;
  return mods;
}

// Every handler is connected with this object as its user data.
NativeWindow* self(gpointer data) { return static_cast<NativeWindow*>(data); }

}  // namespace

std::unique_ptr<NativeWindow> NativeWindow::create(WindowImplBase& window, NativeWindow* owner,
                                                   const std::string& title, std::string* error) {
  // build runs only after the object exists, because it hands `this` to the signals and to the
  // manager.
  if (!ensureGtk(error)) return nullptr;
  std::unique_ptr<NativeWindow> native(new NativeWindow(window));
  native->build(owner, title);
  return native;
}

NativeWindow::NativeWindow(WindowImplBase& window) : owner_(window) {}

NativeWindow::~NativeWindow() {
  // The helpers go first, while the window they sit on still exists.
  dropDown_.reset();
  entry_.reset();
  if (shape_) cairo_region_destroy(shape_);
  // window_ is already null when GTK destroyed the window itself and onDestroy ran, leaving
  // nothing to tear down.
  if (!window_) return;
  // Destroyed by its owner rather than by the system: the owner is going away already
  // and must not hear of it.
  g_signal_handlers_disconnect_by_data(window_, this);
  g_signal_handlers_disconnect_by_data(area_, this);
  gtk_widget_destroy(window_);
}

void NativeWindow::build(NativeWindow* owner, const std::string& title) {
  CPaintManagerUI& pm = owner_.m_pm;
  UISize size = pm.GetWindowAttributes().size;
  if (size.cx <= 0 || size.cy <= 0) size = kFallbackSize;

  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* win = GTK_WINDOW(window_);
  gtk_window_set_title(win, title.c_str());
  // No system frame: the layout draws its own caption, which onButtonPress turns into a move drag.
  gtk_window_set_decorated(win, FALSE);
  // The window takes exactly the size of its drawing area, which the layout decides.
  gtk_window_set_resizable(win, FALSE);
  // The class must be on the window before it is mapped: the single-instance lookup
  // finds windows by it. Both parts of WM_CLASS carry the class name.
  const std::string className = owner_.GetWindowClassName();
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_window_set_wmclass(win, className.c_str(), className.c_str());
  G_GNUC_END_IGNORE_DEPRECATIONS
  if (owner) gtk_window_set_transient_for(win, owner->gtkWindow());
  // App-paintable keeps GTK from painting the theme background, so onDraw decides every pixel,
  // including transparent ones.
  gtk_widget_set_app_paintable(window_, TRUE);

  fixed_ = gtk_fixed_new();
  area_ = gtk_drawing_area_new();
  // Since the window is not resizable, this size request sets its size; resize() changes both
  // together.
  gtk_widget_set_size_request(area_, size.cx, size.cy);
  // The area can hold the keyboard focus, which show and onButtonPress take back to it from a
  // native entry.
  gtk_widget_set_can_focus(area_, TRUE);
  // A drawing area gets none of these pointer events unless asked; key and focus events are
  // connected on the top-level instead.
  gtk_widget_add_events(area_, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                   GDK_LEAVE_NOTIFY_MASK | GDK_SCROLL_MASK);
  gtk_fixed_put(GTK_FIXED(fixed_), area_, 0, 0);
  gtk_container_add(GTK_CONTAINER(window_), fixed_);
  gtk_widget_show(area_);
  gtk_widget_show(fixed_);

  // The visual must be chosen before the window is realised; the shape comes last because it reads
  // the client size set just before.
  chooseTransparency();
  connectSignals();
  pm.SetHost(this);
  pm.SetClientSize(size);
  updateShape();
}

void NativeWindow::connectSignals() {
  g_signal_connect(area_, "draw", G_CALLBACK(onDraw), this);
  g_signal_connect(area_, "motion-notify-event", G_CALLBACK(onMotion), this);
  g_signal_connect(area_, "leave-notify-event", G_CALLBACK(onLeave), this);
  g_signal_connect(area_, "button-press-event", G_CALLBACK(onButtonPress), this);
  g_signal_connect(area_, "button-release-event", G_CALLBACK(onButtonRelease), this);
  g_signal_connect(area_, "scroll-event", G_CALLBACK(onScroll), this);
  g_signal_connect(window_, "key-press-event", G_CALLBACK(onKeyPress), this);
  g_signal_connect(window_, "focus-in-event", G_CALLBACK(onFocus), this);
  g_signal_connect(window_, "focus-out-event", G_CALLBACK(onFocus), this);
  g_signal_connect(window_, "delete-event", G_CALLBACK(onDelete), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(onWindowState), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(onDestroy), this);
}

void NativeWindow::chooseTransparency() {
  const WindowAttributes& attributes = owner_.m_pm.GetWindowAttributes();
  // Rounding needs both ellipse sizes positive, matching roundedRectPath's fallback to a
  // rectangle.
  const bool rounded = attributes.roundCorner.cx > 0 && attributes.roundCorner.cy > 0;
  if (!rounded && !attributes.layeredBackground) return;
  GdkScreen* screen = gtk_widget_get_screen(window_);
  GdkVisual* rgba = gdk_screen_get_rgba_visual(screen);
  // The RGBA visual is used only when a compositor runs, since alpha does not blend without one;
  // otherwise the window is cut with a shape.
  if (rgba && gdk_screen_is_composited(screen)) {
    gtk_widget_set_visual(window_, rgba);
    rgba_ = true;
  } else {
    shaped_ = true;
  }
}

void NativeWindow::updateShape() {
  if (!shaped_) return;
  CPaintManagerUI& pm = owner_.m_pm;
  const UISize size = pm.GetClientSize();
  // No shape is computed for an empty client area; the previous one, if any, stays.
  if (size.cx <= 0 || size.cy <= 0) return;
  cairo_region_t* region = nullptr;
  if (pm.GetWindowAttributes().layeredBackground) {
    // Per-pixel transparency without a compositor: what the window paints decides its
    // shape, frame by frame.
    cairo_surface_t* frame = renderToSurface(pm);
    // If the frame cannot be rendered, the previous shape stays.
    if (!frame) return;
    region = opaqueRegion(frame);
    cairo_surface_destroy(frame);
  } else {
    region = roundedRegion(size.cx, size.cy, pm.GetWindowAttributes().roundCorner);
  }
  // An unchanged shape is not set again: setting it exposes the window once more.
  if (shape_ && cairo_region_equal(shape_, region)) {
    cairo_region_destroy(region);
    return;
  }
  if (shape_) cairo_region_destroy(shape_);
  shape_ = region;
  // shape_ keeps the region for the next comparison; it is freed when replaced or in the
  // destructor.
  gtk_widget_shape_combine_region(window_, shape_);
}

unsigned long NativeWindow::xid() const { return x11WindowId(window_); }

void NativeWindow::show(bool takeFocus) {
  // Focus-on-map is set both ways, so a window shown without focus does not take it when mapped.
  gtk_window_set_focus_on_map(gtkWindow(), takeFocus);
  gtk_widget_show(window_);
  if (takeFocus) {
    gtk_window_present(gtkWindow());
    // The drawing area, not a native entry, gets the keyboard first.
    gtk_widget_grab_focus(area_);
  }
}

void NativeWindow::hide() {
  // An open drop-down is closed first whenever the window hides, minimises or resizes.
  dropDown_.reset();
  gtk_widget_hide(window_);
}

bool NativeWindow::isVisible() const { return gtk_widget_get_visible(window_); }

void NativeWindow::minimize() {
  dropDown_.reset();
  gtk_window_iconify(gtkWindow());
}

void NativeWindow::restore() {
  // Deiconifying alone may leave the window behind others; present also raises it and asks for
  // focus.
  gtk_window_deiconify(gtkWindow());
  gtk_window_present(gtkWindow());
}

void NativeWindow::activate() { gtk_window_present(gtkWindow()); }

void NativeWindow::resize(int cx, int cy) {
  // Non-positive sizes are ignored. The area's request, the window, the manager's client size and
  // the shape are then updated together.
  if (cx <= 0 || cy <= 0) return;
  dropDown_.reset();
  gtk_widget_set_size_request(area_, cx, cy);
  gtk_window_resize(gtkWindow(), cx, cy);
  owner_.m_pm.SetClientSize(UISize{cx, cy});
  updateShape();
}

void NativeWindow::move(int x, int y) { gtk_window_move(gtkWindow(), x, y); }

UIRect NativeWindow::rect() const {
  int x = 0, y = 0;
  gtk_window_get_position(gtkWindow(), &x, &y);
  // Width and height come from the manager's client size, not from GTK's allocation.
  const UISize size = owner_.m_pm.GetClientSize();
  return UIRect{x, y, x + size.cx, y + size.cy};
}

void NativeWindow::centerOver(const NativeWindow* owner) {
  // The monitor is the owner's when the owner is realised, else the primary, else the first; with
  // none the work area stays all zeros and the clamp below is skipped.
  GdkDisplay* display = gtk_widget_get_display(window_);
  GdkMonitor* monitor = nullptr;
  if (owner && gtk_widget_get_window(owner->window_)) {
    monitor = gdk_display_get_monitor_at_window(display, gtk_widget_get_window(owner->window_));
  }
  if (!monitor) monitor = gdk_display_get_primary_monitor(display);
  if (!monitor) monitor = gdk_display_get_monitor(display, 0);
  GdkRectangle work{0, 0, 0, 0};
  if (monitor) gdk_monitor_get_workarea(monitor, &work);

  // Over the owner while it shows; otherwise (none, hidden, minimised) the work area.
  UIRect target{work.x, work.y, work.x + work.width, work.y + work.height};
  if (owner && owner->isVisible() && !owner->isMinimized()) target = owner->rect();
  const UISize size = owner_.m_pm.GetClientSize();
  // Centring a 120-wide window over a 200-wide target at left 100 gives x = 100 + (200 - 120) / 2
  // = 140; a window larger than the target gets a negative offset.
  int x = target.left + (target.right - target.left - size.cx) / 2;
  int y = target.top + (target.bottom - target.top - size.cy) / 2;
  // Never off the work area's top-left edge, so the caption stays reachable.
  if (work.width > 0) {
    // min first, then max: with work x 0 and width 1920, a 400-wide window at 1700 becomes 1520
    // and one at -50 becomes 0; a window wider than the work area is pinned to its left or top
    // edge.
    x = std::max(work.x, std::min(x, work.x + work.width - size.cx));
    y = std::max(work.y, std::min(y, work.y + work.height - size.cy));
  }
  move(x, y);
}

bool NativeWindow::setIcon(const std::string& bytes) {
  // The loader detects the image format from the bytes. Both write and close must succeed, and the
  // pixbuf, which the loader owns, is used before the loader is released.
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  const bool written = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), nullptr);
  const bool closed = gdk_pixbuf_loader_close(loader, nullptr);
  GdkPixbuf* pixbuf = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  if (pixbuf) gtk_window_set_icon(gtkWindow(), pixbuf);
  g_object_unref(loader);
  return pixbuf != nullptr;
}

void NativeWindow::setModalFor(NativeWindow* owner) {
  // A null owner leaves any earlier transient-for in place.
  if (owner) gtk_window_set_transient_for(gtkWindow(), owner->gtkWindow());
}

void NativeWindow::destroy() {
  // The destroy signal then runs onDestroy, which clears window_ and tells the owner.
  if (window_) gtk_widget_destroy(window_);
}

void NativeWindow::invalidate(const UIRect& area) {
  // Calls before build made the area are ignored; an empty or inverted rectangle queues nothing.
  if (!area_) return;
  const int width = area.right - area.left, height = area.bottom - area.top;
  if (width > 0 && height > 0) gtk_widget_queue_draw_area(area_, area.left, area.top, width, height);
}

// Timers are kept by the owning WindowImplBase, keyed by control and id; this host only forwards.
bool NativeWindow::setTimer(CControlUI* control, unsigned id, unsigned elapseMs) {
  return owner_.timers_.set(control, id, elapseMs);
}

void NativeWindow::killTimer(CControlUI* control, unsigned id) { owner_.timers_.kill(control, id); }

void NativeWindow::killTimers(CControlUI* control) { owner_.timers_.killAll(control); }

void NativeWindow::setCapture(bool on) {
  // Repeated calls with the same state change nothing, so grab_add and grab_remove stay paired.
  if (on == grabbing_) return;
  grabbing_ = on;
  if (on) gtk_grab_add(area_);
  else gtk_grab_remove(area_);
}

void NativeWindow::setCursor(CursorShape shape) {
  // Before the area is realised there is no GdkWindow to take a cursor.
  GdkWindow* gdkWindow = gtk_widget_get_window(area_);
  if (!gdkWindow) return;
  // These are CSS cursor names; any other shape gets the default arrow.
  const char* name = shape == CursorShape::Hand ? "pointer" : shape == CursorShape::IBeam ? "text" : "default";
  GdkCursor* cursor = gdk_cursor_new_from_name(gtk_widget_get_display(area_), name);
  gdk_window_set_cursor(gdkWindow, cursor);
  if (cursor) g_object_unref(cursor);
}

void NativeWindow::showTextEntry(CEditUI* edit) {
  if (!edit) {
    if (entry_) entry_->showFor(nullptr);
    return;
  }
  // The entry is made on first use and kept; later edits reuse it, and null only hides it.
  if (!entry_) entry_ = std::make_unique<NativeTextEntry>(GTK_FIXED(fixed_), owner_.m_pm);
  entry_->showFor(edit);
}

void NativeWindow::showDropDown(CComboUI* combo) {
  // Any open drop-down is closed first; the new popup is handed a callback that resets dropDown_.
  dropDown_.reset();
  if (combo) dropDown_ = std::make_unique<DropDownPopup>(*this, owner_.m_pm, *combo, [this] { dropDown_.reset(); });
}

gboolean NativeWindow::onDraw(GtkWidget*, cairo_t* cr, gpointer data) {
  NativeWindow* window = self(data);
  GdkRectangle clip;
  // No clip rectangle means nothing to repaint.
  if (!gdk_cairo_get_clip_rectangle(cr, &clip)) return TRUE;
  CPaintManagerUI& pm = window->owner_.m_pm;
  if (window->rgba_) {
    // Start from full transparency: what the layout does not paint stays see-through.
    cairo_save(cr);
    // SOURCE replaces rather than blends, so the previous frame's pixels are cleared to
    // transparent.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    const UISize size = pm.GetClientSize();
    // Clipping to the rounded outline keeps the layout's paint out of the cut corners.
    roundedRectPath(cr, size.cx, size.cy, pm.GetWindowAttributes().roundCorner);
    cairo_clip(cr);
  }
  pm.Paint(cr, UIRect{clip.x, clip.y, clip.x + clip.width, clip.y + clip.height});
  // With a layered background and no compositor, the shape is recomputed after each paint so it
  // follows what was drawn.
  if (window->shaped_ && pm.GetWindowAttributes().layeredBackground) window->updateShape();
  if (window->owner_.frameObserver_) window->owner_.frameObserver_();
  return TRUE;
}

gboolean NativeWindow::onMotion(GtkWidget*, GdkEventMotion* event, gpointer data) {
  NativeWindow* window = self(data);
  // Motion is dropped while the owner's input is disabled.
  if (window->owner_.IsInputEnabled()) window->owner_.m_pm.OnMouseMove(int(event->x), int(event->y));
  return TRUE;
}

gboolean NativeWindow::onLeave(GtkWidget*, GdkEventCrossing* event, gpointer data) {
  // Crossings caused by grabs (a press that captures, a drop-down) are no leaving.
  if (event->mode == GDK_CROSSING_NORMAL) self(data)->owner_.m_pm.OnMouseLeave();
  return FALSE;
}

gboolean NativeWindow::onButtonPress(GtkWidget*, GdkEventButton* event, gpointer data) {
  NativeWindow* window = self(data);
  if (!window->owner_.IsInputEnabled()) return TRUE;
  CPaintManagerUI& pm = window->owner_.m_pm;
  const int x = int(event->x), y = int(event->y);
  // A double click reaches GTK as a press followed by a 2BUTTON_PRESS; the latter goes only to
  // OnDoubleClick, and triple presses are ignored.
  if (event->type == GDK_2BUTTON_PRESS) {
    pm.OnDoubleClick(x, y);
    return TRUE;
  }
  if (event->type != GDK_BUTTON_PRESS) return TRUE;
  // A left press on a caption area hands the move to the window manager, since the window has no
  // frame of its own.
  if (event->button == GDK_BUTTON_PRIMARY && pm.IsCaptionAt(x, y)) {
    gtk_window_begin_move_drag(window->gtkWindow(), int(event->button), int(event->x_root), int(event->y_root),
                               event->time);
    return TRUE;
  }
  // A press on the layout takes the keyboard back from a native entry; the manager
  // then moves its own focus.
  gtk_widget_grab_focus(window->area_);
  pm.OnButtonDown(x, y, int(event->button));
  return TRUE;
}

gboolean NativeWindow::onButtonRelease(GtkWidget*, GdkEventButton* event, gpointer data) {
  NativeWindow* window = self(data);
  if (window->owner_.IsInputEnabled()) {
    // The handler may close the window: nothing of it is touched afterwards.
    window->owner_.m_pm.OnButtonUp(int(event->x), int(event->y), int(event->button));
  }
  return TRUE;
}

gboolean NativeWindow::onScroll(GtkWidget*, GdkEventScroll* event, gpointer data) {
  NativeWindow* window = self(data);
  if (!window->owner_.IsInputEnabled()) return TRUE;
  int delta = 0;
  // Only vertical wheel steps count, up as +1 and down as -1; horizontal and smooth scroll events
  // are ignored.
  if (event->direction == GDK_SCROLL_UP) delta = 1;
  else if (event->direction == GDK_SCROLL_DOWN) delta = -1;
  if (delta != 0) window->owner_.m_pm.OnMouseWheel(int(event->x), int(event->y), delta);
  return TRUE;
}

gboolean NativeWindow::onKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
  NativeWindow* window = self(data);
  if (!window->owner_.IsInputEnabled()) return TRUE;
  // Typing into a native entry is the entry's.
  if (window->entry_ && window->entry_->hasFocus()) return FALSE;
  const UIKey key = keyOf(event->keyval);
  // Keys the manager does not know go on to GTK's own handling.
  if (key == UIKey::Other) return FALSE;
  window->owner_.m_pm.OnKeyDown(key, modifiersOf(event->state));
  return TRUE;
}

gboolean NativeWindow::onFocus(GtkWidget*, GdkEventFocus* event, gpointer data) {
  // FALSE leaves GTK's own focus handling for the window in place.
  self(data)->owner_.m_pm.OnFocusChanged(event->in != 0);
  return FALSE;
}

gboolean NativeWindow::onDelete(GtkWidget*, GdkEvent*, gpointer data) {
  NativeWindow* window = self(data);
  // The system's close (Alt+F4, the taskbar) is a system command; a window that takes
  // no input because a modal window is open ignores it.
  if (window->owner_.IsInputEnabled()) window->owner_.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
  // Returning TRUE keeps GTK from destroying the window; closing goes through the owner's SC_CLOSE
  // handling instead.
  return TRUE;
}

gboolean NativeWindow::onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data) {
  // minimized_ mirrors the iconified bit, which centerOver reads.
  self(data)->minimized_ = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
  return FALSE;
}

void NativeWindow::onDestroy(GtkWidget*, gpointer data) {
  NativeWindow* window = self(data);
  // Helpers and the host link are cleared before the owner hears, because onNativeDestroyed may
  // delete this object; the null window_ tells the destructor that GTK already destroyed the
  // window.
  window->dropDown_.reset();
  window->entry_.reset();
  window->window_ = nullptr;
  window->owner_.m_pm.SetHost(nullptr);
  // May delete the WindowImplBase and with it this object.
  window->owner_.onNativeDestroyed();
}

}  // namespace qm::ui
