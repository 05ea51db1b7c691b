// How a control's text reaches the text renderer: the control's font number and
// colours resolved against its window (fonts, default and link colours).
#pragma once

#include <cairo.h>

#include <string_view>

#include "toolkit/TextRenderer.h"

namespace qm::ui {

class CPaintManagerUI;

struct ControlTextSpec {
  int font = -1;       // index into the window's fonts; -1 = the window's default
  UIColor color = 0;   // 0 = the window's default text colour
  bool markup = false;
  int hoverLink = -1;
  TextFormat format;
};

// The TextStyle a control of `manager` draws with (manager may be null).
TextStyle resolveTextStyle(const CPaintManagerUI* manager, const ControlTextSpec& look);

// Draws a control's text inside `box`.
TextResult paintControlText(cairo_t* cr, const CPaintManagerUI* manager, const UIRect& box, std::string_view text,
                            const ControlTextSpec& look);

}  // namespace qm::ui
