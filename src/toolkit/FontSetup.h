// The fonts the kit draws text with. The layouts name Windows faces (Tahoma, Times New
// Roman, ...); a fontconfig document shipped with the skin maps them onto installed fonts
// that cover every language of the Setup. Until one is loaded the system's configuration
// applies.
#pragma once

#include <string>
#include <string_view>

#include <pango/pango.h>

#include "toolkit/LayoutSource.h"

namespace qm::ui {

// The skin package's entry holding its fontconfig document.
inline constexpr std::string_view kSkinFontConfigEntry = "fonts.conf";

// Adds a fontconfig document (aliases, substitutions) on top of the system configuration;
// text drawn afterwards on any thread uses it. On failure nothing changes and *error says why.
bool loadFontConfiguration(std::string_view document, std::string* error = nullptr);
// Loads the skin's fontconfig document. On failure (no such entry, a bad document) the
// fonts stay as they were, which still draws every text, only with other faces.
bool loadSkinFonts(const ILayoutSource& skin, std::string* error = nullptr);

// Pango font maps are not shared between threads: each thread that draws text gets its
// own, built on the current configuration.
PangoFontMap* fontMapForThisThread();

}  // namespace qm::ui
