// What a window layout declares besides its controls: the window's own attributes, its
// fonts, its named images and the class defaults, and the root control.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/CControlUI.h"
#include "toolkit/UITypes.h"

namespace qm::ui {

struct WindowAttributes {
  UISize size;
  UIRect sizeBox;        // widths of the resizing borders
  UIRect caption;        // drag area, measured from the window's edges
  UISize roundCorner;
  UISize minInfo, maxInfo;
  int alpha = 255;
  bool layeredBackground = false;  // "bktrans": per-pixel transparent background
  UIColor disabledFontColor = 0xFFA7A6AA;
  UIColor defaultFontColor = 0xFF000000;
  UIColor linkFontColor = 0xFF0000FF;
  UIColor linkHoverFontColor = 0xFFD3215F;
  UIColor selectedColor = 0xFFBAE4FF;
  bool showShadow = false;
  int shadowSize = 0, shadowSharpness = 255, shadowDarkness = 255;
  UISize shadowPosition;
  UIColor shadowColor = 0;
  UIRect shadowCorner;
  ImageDescriptor shadowImage;
  bool gdiplusText = false;

  // Sets one attribute of the `Window` element; unknown names are ignored, malformed
  // values leave the attribute unchanged.
  void set(std::string_view name, std::string_view value);
};

struct FontInfo {
  static constexpr std::size_t kMaxFaceLength = 31;  // characters of the face name kept
  std::string name;
  int size = 12;  // character height in pixels
  bool bold = false, italic = false, underline = false;
};

struct ImageDeclaration {
  std::string name;
  std::string restype;
  UIColor mask = 0;
};

struct WindowDocument {
  WindowAttributes window;
  // Numbered 0, 1, 2, ... in document order; the `font` attribute and the {f n} markup
  // refer to these numbers.
  std::vector<FontInfo> fonts;
  int defaultFont = -1;  // index into fonts, -1 when no font says default="true"
  // Keyed by normalised entry name.
  std::map<std::string, ImageDeclaration, std::less<>> images;
  // Control class -> attribute list applied to every later control of that class.
  std::map<std::string, std::string, std::less<>> defaults;
  std::unique_ptr<CControlUI> root;
};

}  // namespace qm::ui
