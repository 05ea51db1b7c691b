// The inline markup of texts, read into plain text and runs of one style each:
//   {f n}..{/f} font n of the window's list   {c #rrggbb}..{/c} colour
//   {a}..{/a}, {a target}..{/a} link          {u}..{/u} underline
//   {b}..{/b} bold   {i}..{/i} italic          {n} line break   {p}..{/p} paragraph
// A closing tag with nothing open is ignored (the language files have some); a tag this
// reader does not know is kept as text, so a stray brace never makes text disappear.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/UITypes.h"

namespace qm::ui {

// A stretch of the plain text, [start, end) in bytes, drawn in one style.
struct MarkupRun {
  std::size_t start = 0, end = 0;
  int font = -1;                  // index into the window's fonts; -1 = the control's font
  std::optional<UIColor> color;   // explicit colour; none = the link colour inside a link,
                                  // otherwise the control's colour
  bool underline = false, bold = false, italic = false;
  int link = -1;                  // index into MarkedText::linkTargets, -1 = not a link
  bool operator==(const MarkupRun&) const = default;
};

struct MarkedText {
  std::string text;                      // what is drawn, line breaks as '\n'
  std::vector<MarkupRun> runs;           // cover the text in order, no gaps
  std::vector<std::string> linkTargets;  // one per {a}, in text order
};

MarkedText parseMarkup(std::string_view markup);
// The text as it is, one run: for controls that do not show markup.
MarkedText plainText(std::string_view text);

// "#rrggbb" or "#aarrggbb" (the '#' optional); six digits are opaque.
std::optional<UIColor> parseMarkupColor(std::string_view value);

}  // namespace qm::ui
