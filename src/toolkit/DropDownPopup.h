// A combo's drop-down list: a popup below the combo listing its visible entries, which
// scrolls when they do not fit the drop-down's height. Choosing an entry selects it in
// the combo (which notifies "itemselect" only on a change); a click elsewhere or Escape
// closes it with no change.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <vector>

namespace qm::ui {

class CComboUI;
class CPaintManagerUI;
class NativeWindow;

class DropDownPopup {
 public:
  // `close` ends the popup's life (its owner destroys it on a later turn of the loop).
  DropDownPopup(NativeWindow& parent, CPaintManagerUI& manager, CComboUI& combo, std::function<void()> close);
  ~DropDownPopup();
  DropDownPopup(const DropDownPopup&) = delete;
  DropDownPopup& operator=(const DropDownPopup&) = delete;

 private:
  void fill(CPaintManagerUI& manager);
  void dismiss();
  static void onRowActivated(GtkListBox*, GtkListBoxRow* row, gpointer self);
  static gboolean onMapped(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean onButtonPress(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean onKeyPress(GtkWidget*, GdkEventKey* event, gpointer self);

  CComboUI& combo_;
  std::function<void()> close_;
  GtkWidget* popup_;
  GtkWidget* list_ = nullptr;
  GtkCssProvider* css_;
  std::vector<int> entryOfRow_;  // row number -> entry index of the combo
  bool grabbed_ = false;
  bool dismissed_ = false;
};

}  // namespace qm::ui
