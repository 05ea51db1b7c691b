/*
 * Turns each painted text that overflows or lacks glyphs into findings that name the control most
 * likely to have drawn it. textDrawn is called with the text's box and the renderer's result. It
 * searches the manager's control tree from the root, first for a control whose rectangle holds the
 * box and whose text matches, then by rectangle alone. Each finding is keyed by window and control
 * name, and its message carries the scene, the sizes and a quoted extract.
 */
#include "TextFitWatch.h"

#include "toolkit/CContainerUI.h"

namespace qm::preview {

namespace {

// Bounds are inclusive, so a box exactly the size of the control's rectangle counts as held.
bool contains(const ui::UIRect& outer, const ui::UIRect& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

// The deepest visible control of the subtree whose rectangle holds `box` (and that shows
// `text`, unless text is null). A scrolled child may lie outside its container, so every
// level is searched.
const ui::CControlUI* ownerOf(const ui::CControlUI* control, const ui::UIRect& box, const std::string_view* text) {
  if (!control || !control->IsVisible()) return nullptr;
  if (const ui::CContainerUI* container = control->AsContainer()) {
    // Children are tried from last to first, so among overlapping siblings the later one wins, and
    // any match deeper down beats the container itself.
    for (int i = container->GetCount() - 1; i >= 0; --i) {
      if (const ui::CControlUI* inner = ownerOf(container->GetItemAt(i), box, text)) return inner;
    }
  }
  // The control itself is only tested after none of its children matched.
  const bool shows = !text || control->GetText() == *text;
  return shows && contains(control->GetPos(), box) ? control : nullptr;
}

std::string sizeText(int cx, int cy) { return std::to_string(cx) + "x" + std::to_string(cy); }

}  // namespace

void TextFitWatch::textDrawn(const ui::UIRect& box, std::string_view text, const ui::TextResult& result) {
  // A text that fits and has every glyph drawn produces nothing.
  if (result.fits && result.missingGlyphs == 0) return;
  const ui::CControlUI* owner = ownerOf(manager_.GetRoot(), box, &text);
  // Falls back to any holding control when no text matches exactly, for example when the painted
  // string was shortened.
  if (!owner) owner = ownerOf(manager_.GetRoot(), box, nullptr);
  // An unnamed control is reported by its class name.
  const std::string name = owner ? (owner->GetName().empty() ? std::string(owner->GetClass()) : owner->GetName())
                                 : std::string("(no control)");
  // Quotes at most 80 characters: a 100-character text shows its first 80 followed by ...".
  const std::string shown = "\"" + std::string(text.substr(0, 80)) + (text.size() > 80 ? "...\"" : "\"");
  // One text can produce both findings, the fit one and the glyph one.
  if (!result.fits) {
    // For example, "needs 120x20, has 100x20" for a text wider than its box.
    findings_.add("fit " + window_ + " " + name,
                  "text does not fit: " + scene_ + ", control '" + name + "' needs " +
                      sizeText(result.extent.cx, result.extent.cy) + ", has " +
                      sizeText(box.right - box.left, box.bottom - box.top) + ": " + shown);
  }
  if (result.missingGlyphs > 0) {
    findings_.add("glyphs " + window_ + " " + name,
                  "characters no font draws: " + scene_ + ", control '" + name + "' (" +
                      std::to_string(result.missingGlyphs) + "): " + shown);
  }
}

}  // namespace qm::preview
