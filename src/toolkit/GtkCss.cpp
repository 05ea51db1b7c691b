/*
 * Writes layout colours and face names as text for GTK CSS rules; both functions are stateless.
 */
#include "toolkit/GtkCss.h"

#include <cstdio>

namespace qm::ui {

std::string cssColor(UIColor color) {
  char text[48];
  // Example: 0x80FF0000 gives rgba(255,0,0,0.502).
  std::snprintf(text, sizeof text, "rgba(%u,%u,%u,%.3f)", (color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF,
                ((color >> 24) & 0xFF) / 255.0);
  return text;
}

std::string cssFamily(const std::string& face) {
  std::string safe;
  for (char c : face)
    if (c != '"' && c != '\\' && c != ';' && c != '{' && c != '}' && c != '\n') safe += c;
  return safe;
}

}  // namespace qm::ui
