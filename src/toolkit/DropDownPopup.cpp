/*
 * Opens a GTK popup window holding a list box of the combo's visible entries, styled by a CSS
 * provider built from the combo's item style and drop-box attributes. The constructor fills the
 * list, then sizes and places the popup under the combo; once mapped it grabs the seat so clicks
 * outside reach it. entryOfRow_ maps list rows back to combo indices, since hidden entries get no
 * row. Choosing, clicking outside or Escape goes through dismiss, which hides the window and posts
 * close_; the destructor then releases the grab, disconnects the handlers, removes the provider
 * and destroys the window.
 */
#include "toolkit/DropDownPopup.h"

#include <algorithm>
#include <string>

#include "toolkit/CComboUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/GtkCss.h"
#include "toolkit/NativeWindow.h"
#include "toolkit/UIDispatcher.h"

namespace qm::ui {

namespace {

// A colour of the layout, or `fallback` when it names none.
UIColor orDefault(UIColor color, UIColor fallback) { return color ? color : fallback; }

}  // namespace

DropDownPopup::DropDownPopup(NativeWindow& parent, CPaintManagerUI& manager, CComboUI& combo,
                             std::function<void()> close)
    : combo_(combo), close_(std::move(close)), popup_(gtk_window_new(GTK_WINDOW_POPUP)), css_(gtk_css_provider_new()) {
  gtk_window_set_transient_for(GTK_WINDOW(popup_), parent.gtkWindow());
  gtk_window_set_type_hint(GTK_WINDOW(popup_), GDK_WINDOW_TYPE_HINT_COMBO);
  // The style sheet below applies to this window alone, by its name.
  gtk_widget_set_name(popup_, "qm-dropdown");
  // Must run before the sizing below, which sums the rows that fill records in entryOfRow_.
  fill(manager);

  // Below the combo, as wide as the drop-down size says (the combo's width when it
  // says 0), no taller than it says and no taller than the visible entries need.
  const UIRect pos = combo.GetPos();
  const UISize box = combo.GetDropBoxSize();
  int entriesHeight = 0;
  // Each row counts its fixed height or 24, the same size fill requests for it. For entries of
  // fixed height 0, 30 and 0 the sum is 78, plus the 2-pixel border 80; a drop box height of 60
  // gives 60 and the list scrolls, while 0 or 200 gives 80.
  for (int index : entryOfRow_) {
    const int fixed = combo.GetItemAt(index)->GetFixedHeight();
    entriesHeight += fixed > 0 ? fixed : 24;
  }
  const int border = 2;
  const int width = box.cx > 0 ? box.cx : pos.right - pos.left;
  const int height = std::max(1, std::min(box.cy > 0 ? box.cy : entriesHeight + border, entriesHeight + border));
  const UIRect parentRect = parent.rect();
  // The combo's bottom-left corner, offset by the parent window's rect.
  gtk_window_move(GTK_WINDOW(popup_), parentRect.left + pos.left, parentRect.top + pos.bottom);
  gtk_window_set_default_size(GTK_WINDOW(popup_), width, height);
  gtk_widget_set_size_request(popup_, width, height);

  // Without these event masks the popup would receive no button or key events for the handlers
  // below.
  gtk_widget_add_events(popup_, GDK_BUTTON_PRESS_MASK | GDK_KEY_PRESS_MASK);
  g_signal_connect(popup_, "map-event", G_CALLBACK(onMapped), this);
  g_signal_connect(popup_, "button-press-event", G_CALLBACK(onButtonPress), this);
  g_signal_connect(popup_, "key-press-event", G_CALLBACK(onKeyPress), this);
  gtk_widget_show_all(popup_);
}

// The grab is released only if onMapped took it. Handlers are disconnected before the window is
// destroyed, so none runs on this object during teardown. The provider was added for the whole
// screen and is removed before its last reference is dropped.
DropDownPopup::~DropDownPopup() {
  if (grabbed_) {
    gtk_grab_remove(popup_);
    gdk_seat_ungrab(gdk_display_get_default_seat(gtk_widget_get_display(popup_)));
  }
  g_signal_handlers_disconnect_by_data(popup_, this);
  if (list_) g_signal_handlers_disconnect_by_data(list_, this);
  gtk_style_context_remove_provider_for_screen(gtk_widget_get_screen(popup_), GTK_STYLE_PROVIDER(css_));
  gtk_widget_destroy(popup_);
  g_object_unref(css_);
}

void DropDownPopup::fill(CPaintManagerUI& manager) {
  const ListItemStyle& style = combo_.GetItemStyle();
  // The drop-down's own attributes (border, background) as the layout gives them.
  CControlUI frame;
  frame.ApplyAttributeList(combo_.GetDropBoxAttributeList());
  const FontInfo* font = manager.GetFont(style.font);
  // A colour of 0 in the layout takes the fixed fallback, and the border is at least 1 pixel wide.
  std::string css = "#qm-dropdown { background: " + cssColor(orDefault(frame.GetBkColor(), 0xFFFFFFFF)) +
                    "; border: " + std::to_string(std::max(frame.GetBorderSize().left, 1)) + "px solid " +
                    cssColor(orDefault(frame.GetBorderColor(), 0xFF808080)) + "; }" +
                    " #qm-dropdown list, #qm-dropdown row { background: " + cssColor(orDefault(style.bkColor, 0xFFFFFFFF)) +
                    "; color: " + cssColor(orDefault(style.textColor, 0xFF000000)) + "; padding: 0; }" +
                    " #qm-dropdown row:hover { background: " + cssColor(orDefault(style.hotBkColor, 0xFFE8E8E8)) + "; }" +
                    " #qm-dropdown row:selected { background: " + cssColor(orDefault(style.selectedBkColor, 0xFFD0D0D0)) +
                    "; color: " + cssColor(orDefault(style.selectedTextColor, 0xFF000000)) + "; }" +
                    " #qm-dropdown label { padding-left: " + std::to_string(style.textPadding.left) + "px;";
  // The font family and size are added only when the item style's font number resolves in the
  // manager.
  if (font) css += " font-family: \"" + cssFamily(font->name) + "\"; font-size: " + std::to_string(font->size) + "px;";
  css += " }";
  gtk_css_provider_load_from_data(css_, css.c_str(), -1, nullptr);
  gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(popup_), GTK_STYLE_PROVIDER(css_),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);

  GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
  list_ = gtk_list_box_new();
  gtk_list_box_set_selection_mode(GTK_LIST_BOX(list_), GTK_SELECTION_SINGLE);
  gtk_list_box_set_activate_on_single_click(GTK_LIST_BOX(list_), TRUE);
  // Rows follow the combo's order with hidden entries left out, e.g. entries 0, 1 (hidden) and 2
  // give rows 0 and 1, mapped to 0 and 2.
  for (int index = 0; index < combo_.GetCount(); ++index) {
    CControlUI* entry = combo_.GetItemAt(index);
    if (!entry || !entry->IsVisible()) continue;  // hidden entries are not offered
    GtkWidget* label = gtk_label_new(entry->GetText().c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    GtkWidget* row = gtk_list_box_row_new();
    const int fixed = entry->GetFixedHeight();
    gtk_widget_set_size_request(row, -1, fixed > 0 ? fixed : 24);
    gtk_container_add(GTK_CONTAINER(row), label);
    gtk_list_box_insert(GTK_LIST_BOX(list_), row, -1);
    // The combo's current entry starts out selected in the list.
    if (index == combo_.GetCurSel()) gtk_list_box_select_row(GTK_LIST_BOX(list_), GTK_LIST_BOX_ROW(row));
    entryOfRow_.push_back(index);
  }
  g_signal_connect(list_, "row-activated", G_CALLBACK(onRowActivated), this);
  gtk_container_add(GTK_CONTAINER(scroller), list_);
  gtk_container_add(GTK_CONTAINER(popup_), scroller);
}

// dismissed_ makes a second call, such as Escape after a choice, do nothing, so close_ is posted
// once.
void DropDownPopup::dismiss() {
  if (dismissed_) return;
  dismissed_ = true;
  gtk_widget_hide(popup_);
  // Destroyed on a later turn: this may run inside one of the popup's own signals.
  UIDispatcher::main().post(close_);
}

void DropDownPopup::onRowActivated(GtkListBox*, GtkListBoxRow* row, gpointer data) {
  auto* self = static_cast<DropDownPopup*>(data);
  const int rowNumber = gtk_list_box_row_get_index(row);
  // Row numbers outside the map, and activations after dismissal, are ignored.
  if (rowNumber < 0 || rowNumber >= int(self->entryOfRow_.size()) || self->dismissed_) return;
  CComboUI& combo = self->combo_;
  const int index = self->entryOfRow_[std::size_t(rowNumber)];
  // The popup is hidden before the combo changes its selection and sends its notification.
  self->dismiss();
  combo.SelectItem(index, true);
}

// GDK can only grab a window that is visible, so the grab waits for the map event. grabbed_ is set
// only when the grab succeeds, and FALSE lets other map handlers run.
gboolean DropDownPopup::onMapped(GtkWidget* widget, GdkEvent*, gpointer data) {
  auto* self = static_cast<DropDownPopup*>(data);
  // Every click comes here while the list is open, so one outside it closes it.
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(widget));
  if (gdk_seat_grab(seat, gtk_widget_get_window(widget), GDK_SEAT_CAPABILITY_ALL, TRUE, nullptr, nullptr, nullptr,
                    nullptr) == GDK_GRAB_SUCCESS) {
    gtk_grab_add(widget);
    self->grabbed_ = true;
  }
  return FALSE;
}

gboolean DropDownPopup::onButtonPress(GtkWidget* widget, GdkEventButton* event, gpointer data) {
  auto* self = static_cast<DropDownPopup*>(data);
  int x = 0, y = 0;
  gtk_window_get_position(GTK_WINDOW(widget), &x, &y);
  const int width = gtk_widget_get_allocated_width(widget), height = gtk_widget_get_allocated_height(widget);
  // Root coordinates are compared with the popup's position and allocated size.
  const bool inside = event->x_root >= x && event->x_root < x + width && event->y_root >= y && event->y_root < y + height;
  if (!inside) self->dismiss();
  // A click outside is consumed after closing; one inside returns FALSE so the list box handles
  // it.
  return !inside;
}

gboolean DropDownPopup::onKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
  // Any other key goes on to the list box.
  if (event->keyval != GDK_KEY_Escape) return FALSE;
  static_cast<DropDownPopup*>(data)->dismiss();
  return TRUE;
}

}  // namespace qm::ui
