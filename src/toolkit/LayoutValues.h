// Reading the value syntax of layout documents.
//
// Every parser is strict: the whole text must have the expected form (blanks around
// numbers are tolerated). A malformed value yields std::nullopt, and the attribute
// setters then leave the attribute as it was. Booleans are the exception the format
// itself defines: the exact text "true" is true, every other text is false.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/UITypes.h"

namespace qm::ui {

// Decimal digits with an optional sign. Values outside the int range are malformed.
std::optional<int> parseInteger(std::string_view text);

// The exact text "true".
bool parseBoolean(std::string_view text);

// Optional '#', then one to eight hexadecimal digits read as AARRGGBB.
// "#e6e6e6" therefore gives 0x00E6E6E6 (alpha 0).
std::optional<UIColor> parseColor(std::string_view text);

// "width,height".
std::optional<UISize> parseSize(std::string_view text);

// "left,top,right,bottom".
std::optional<UIRect> parseRect(std::string_view text);

// A bare file name, or blank-separated key='value' pairs (file, res, restype, dest,
// source, corner, mask, fade, hole, xtiled, ytiled; other keys are ignored). A pair
// with a malformed value, or an unterminated quote, makes the whole descriptor
// malformed. fade is clamped to 0..255. An empty text is a valid, empty descriptor.
std::optional<ImageDescriptor> parseImageDescriptor(std::string_view text);

// "left", "center", "right" / "top", "vcenter", "bottom".
std::optional<HorizontalAlign> parseHorizontalAlign(std::string_view text);
std::optional<VerticalAlign> parseVerticalAlign(std::string_view text);

// The first character (one UTF-8 sequence) of the text; empty for an empty text.
std::string firstCharacter(std::string_view text);

// At most maxChars characters of a UTF-8 text, never cutting a character in two.
std::string truncateCharacters(std::string_view text, std::size_t maxChars);

// An attribute string as used by Default values and the scroll-bar / drop-box styles:
// blank-separated name="value" pairs (the quote may also be '). Parsing stops at the
// first malformed pair; the pairs before it are returned and *complete is set false.
using AttributeList = std::vector<std::pair<std::string, std::string>>;
AttributeList parseAttributeList(std::string_view text, bool* complete = nullptr);

// How layout documents and skin images name entries: '\' and '/' alike, letter case
// ignored (ASCII letters), no leading separator.
std::string normalizeEntryName(std::string_view name);

}  // namespace qm::ui
