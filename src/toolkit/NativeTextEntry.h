// The native GTK entry placed over a focused CEditUI: typing, selection, the clipboard
// and input methods are GTK's; every change of its text is copied back to the control
// at once, so the window's code reads the control as usual.
#pragma once

#include <gtk/gtk.h>

namespace qm::ui {

class CEditUI;
class CPaintManagerUI;

class NativeTextEntry {
 public:
  NativeTextEntry(GtkFixed* parent, CPaintManagerUI& manager);
  ~NativeTextEntry();
  NativeTextEntry(const NativeTextEntry&) = delete;
  NativeTextEntry& operator=(const NativeTextEntry&) = delete;

  // Puts the entry over `edit` with its text and takes the keyboard; null hides it.
  void showFor(CEditUI* edit);
  CEditUI* edit() const { return edit_; }
  bool hasFocus() const;

 private:
  void applyLook(const CEditUI& edit);
  static void onChanged(GtkEditable*, gpointer self);
  static void onInsertText(GtkEditable* editable, const gchar* text, gint length, gint* position, gpointer self);

  GtkFixed* parent_;
  CPaintManagerUI& manager_;
  GtkWidget* entry_;
  GtkCssProvider* css_;
  CEditUI* edit_ = nullptr;
  bool filling_ = false;  // setting the text from the control, not the user typing
};

}  // namespace qm::ui
