/*
 * Keeps one GTK entry inside the parent GtkFixed and moves it over whichever CEditUI showFor is
 * given. showFor copies the control's look, position and text into the entry, with filling_ set so
 * the copy is not sent back. Afterwards each user change flows back through onChanged into the
 * control's SetText, while onInsertText drops non-digit input for number-only controls. One CSS
 * provider, attached to the entry once, carries the font and colours that applyLook rebuilds on
 * each showFor.
 */
#include "toolkit/NativeTextEntry.h"

#include <cstring>
#include <string>

#include "toolkit/CEditUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/GtkCss.h"

namespace qm::ui {

NativeTextEntry::NativeTextEntry(GtkFixed* parent, CPaintManagerUI& manager)
    : parent_(parent), manager_(manager), entry_(gtk_entry_new()), css_(gtk_css_provider_new()) {
  // The floating reference is sunk so this object owns the entry; the destructor drops it after
  // destroying the widget.
  g_object_ref_sink(entry_);
  gtk_entry_set_has_frame(GTK_ENTRY(entry_), FALSE);
  gtk_style_context_add_provider(gtk_widget_get_style_context(entry_), GTK_STYLE_PROVIDER(css_),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  gtk_fixed_put(parent_, entry_, 0, 0);
  g_signal_connect(entry_, "changed", G_CALLBACK(onChanged), this);
  g_signal_connect(entry_, "insert-text", G_CALLBACK(onInsertText), this);
}

NativeTextEntry::~NativeTextEntry() {
  // Handlers are disconnected before the widget is destroyed, so no signal emitted during
  // destruction reaches this object.
  g_signal_handlers_disconnect_by_data(entry_, this);
  gtk_widget_destroy(entry_);
  g_object_unref(entry_);
  g_object_unref(css_);
}

void NativeTextEntry::showFor(CEditUI* edit) {
  edit_ = edit;
  if (!edit) {
    gtk_widget_hide(entry_);
    return;
  }
  const UIRect pos = edit->GetPos();
  const UIRect& padding = edit->GetTextPadding();
  // The entry covers the control's rectangle less its text padding; for example a 100x24 control
  // with padding 4 on every side gives a 92x16 entry at left+4, top+4.
  const int width = pos.right - pos.left - padding.left - padding.right;
  const int height = pos.bottom - pos.top - padding.top - padding.bottom;
  // A control too small for any text after padding gets no entry, though edit_ still points at it.
  if (width <= 0 || height <= 0) {
    gtk_widget_hide(entry_);
    return;
  }
  applyLook(*edit);
  gtk_fixed_move(parent_, entry_, pos.left + padding.left, pos.top + padding.top);
  gtk_widget_set_size_request(entry_, width, height);
  // filling_ makes onChanged and onInsertText ignore the set_text below, so showing the entry
  // neither writes the text back nor has the digit filter reject stored text.
  filling_ = true;
  gtk_entry_set_text(GTK_ENTRY(entry_), edit->GetText().c_str());
  filling_ = false;
  gtk_widget_show(entry_);
  gtk_widget_grab_focus(entry_);
  // Position -1 puts the caret after the last character.
  gtk_editable_set_position(GTK_EDITABLE(entry_), -1);
}

bool NativeTextEntry::hasFocus() const { return edit_ && gtk_widget_has_focus(entry_); }

void NativeTextEntry::applyLook(const CEditUI& edit) {
  GtkEntry* entry = GTK_ENTRY(entry_);
  gtk_editable_set_editable(GTK_EDITABLE(entry_), !edit.IsReadOnly());
  gtk_entry_set_visibility(entry, !edit.IsPasswordMode());
  if (edit.IsPasswordMode()) {
    gunichar mark = g_utf8_get_char_validated(edit.GetPasswordChar().c_str(), -1);
    // g_utf8_get_char_validated answers -1 for invalid and -2 for incomplete UTF-8; those and an
    // empty string fall back to '*'.
    gtk_entry_set_invisible_char(entry, mark == gunichar(-1) || mark == gunichar(-2) || mark == 0 ? '*' : mark);
  }
  // GTK takes 0 as no limit, so a non-positive limit means unlimited.
  gtk_entry_set_max_length(entry, edit.GetMaxChar() > 0 ? edit.GetMaxChar() : 0);
  gtk_entry_set_input_purpose(entry, edit.IsNumberOnly() ? GTK_INPUT_PURPOSE_DIGITS : GTK_INPUT_PURPOSE_FREE_FORM);
  gtk_entry_set_placeholder_text(entry, edit.GetTipValue().c_str());

  const FontInfo* font = manager_.GetFont(edit.GetFont());
  // A zero colour counts as unset: the native-edit colour wins, then the control's text colour,
  // then the fixed fallback.
  const UIColor text = edit.GetNativeEditTextColor() ? edit.GetNativeEditTextColor()
                       : edit.GetTextColor()         ? edit.GetTextColor()
                                                     : 0xFF000000;
  const UIColor background = edit.GetNativeEditBkColor() ? edit.GetNativeEditBkColor() : 0xFFFFFFFF;
  std::string css = "entry { border: none; box-shadow: none; padding: 0 2px; min-height: 0; background: " +
                    cssColor(background | 0xFF000000) + "; color: " + cssColor(text | 0xFF000000) + ";";
  if (font) {
    css += " font-family: \"" + cssFamily(font->name) + "\"; font-size: " + std::to_string(font->size) + "px;";
    if (font->bold) css += " font-weight: bold;";
  }
  css += " }";
  // Loading replaces the provider's earlier rules, so each showFor restyles the same provider;
  // parse errors are not collected.
  gtk_css_provider_load_from_data(css_, css.c_str(), -1, nullptr);
}

void NativeTextEntry::onChanged(GtkEditable* editable, gpointer data) {
  auto* self = static_cast<NativeTextEntry*>(data);
  if (self->filling_ || !self->edit_) return;
  self->edit_->SetText(gtk_entry_get_text(GTK_ENTRY(editable)));
}

void NativeTextEntry::onInsertText(GtkEditable* editable, const gchar* text, gint length, gint*, gpointer data) {
  auto* self = static_cast<NativeTextEntry*>(data);
  if (self->filling_ || !self->edit_ || !self->edit_->IsNumberOnly()) return;
  // A number-only edit refuses anything but digits, typed or pasted.
  for (gint i = 0; i < (length < 0 ? gint(std::strlen(text)) : length); ++i) {
    if (!g_ascii_isdigit(text[i])) {
      g_signal_stop_emission_by_name(editable, "insert-text");
      return;
    }
  }
}

}  // namespace qm::ui
