/*
 * Maps each attribute name of the layout's `Window` element onto one field of WindowAttributes,
 * converting the text with the parse and assign helpers of LayoutValues. Names are compared
 * exactly as written, so "Size" or "SIZE" match nothing and are ignored like any unknown name.
 */
#include "toolkit/WindowDocument.h"

#include <algorithm>

#include "toolkit/LayoutValues.h"

namespace qm::ui {

void WindowAttributes::set(std::string_view name, std::string_view value) {
  if (name == "size") {
    assignSize(size, value);
  } else if (name == "sizebox") {
    assignRect(sizeBox, value);
  } else if (name == "caption") {
    assignRect(caption, value);
  } else if (name == "roundcorner") {
    assignSize(roundCorner, value);
  } else if (name == "mininfo") {
    assignSize(minInfo, value);
  } else if (name == "maxinfo") {
    assignSize(maxInfo, value);
  } else if (name == "alpha") {
    // Only a value that parses as an integer changes alpha, and it is clamped into 0..255: "300"
    // is stored as 255 and "-5" as 0.
    if (const auto a = parseInteger(value)) alpha = std::clamp(*a, 0, 255);
  } else if (name == "bktrans") {
    layeredBackground = parseBoolean(value);
  } else if (name == "disabledfontcolor") {
    assignColor(disabledFontColor, value);
  } else if (name == "defaultfontcolor") {
    assignColor(defaultFontColor, value);
  } else if (name == "linkfontcolor") {
    assignColor(linkFontColor, value);
  } else if (name == "linkhoverfontcolor") {
    assignColor(linkHoverFontColor, value);
  } else if (name == "selectedcolor") {
    assignColor(selectedColor, value);
  } else if (name == "showshadow") {
    showShadow = parseBoolean(value);
  } else if (name == "shadowsize") {
    assignInteger(shadowSize, value);
  } else if (name == "shadowsharpness") {
    assignInteger(shadowSharpness, value);
  } else if (name == "shadowdarkness") {
    assignInteger(shadowDarkness, value);
  } else if (name == "shadowposition") {
    assignSize(shadowPosition, value);
  } else if (name == "shadowcolor") {
    assignColor(shadowColor, value);
  } else if (name == "shadowcorner") {
    assignRect(shadowCorner, value);
  } else if (name == "shadowimage") {
    assignImage(shadowImage, value);
  } else if (name == "gdiplustext") {
    gdiplusText = parseBoolean(value);
  }
}

}  // namespace qm::ui
