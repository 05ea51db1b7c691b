/*
 * Parses the value syntax of layout attributes into integers, colours, sizes, rectangles,
 * alignments and image descriptors. It also provides helpers for UTF-8 truncation, attribute lists
 * and entry names. The number parsers trim blanks and use std::from_chars, which must consume the
 * text to its last character. parseImageDescriptor uses looksLikePairs to choose between a bare
 * file name and key='value' pairs, then walks the pairs and passes each to applyImageKey; one
 * failing pair rejects the whole descriptor.
 */
#include "toolkit/LayoutValues.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

namespace qm::ui {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Splits "a,b,c" into exactly `count` integers.
template <std::size_t N>
std::optional<std::array<int, N>> parseIntegerList(std::string_view text) {
  std::array<int, N> values{};
  for (std::size_t i = 0; i < N; ++i) {
    const std::size_t comma = text.find(',');
    const bool last = i + 1 == N;
    // Every field but the last must end at a comma and the last must have none, so for N=4 "1,2,3"
    // fails, and so does "1,2,3,4,5" because its fourth field still holds a comma.
    if (last != (comma == std::string_view::npos)) return std::nullopt;
    const auto value = parseInteger(last ? text : text.substr(0, comma));
    if (!value) return std::nullopt;
    values[i] = *value;
    if (!last) text.remove_prefix(comma + 1);
  }
  return values;
}

bool isKeyCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool applyImageKey(ImageDescriptor& image, std::string_view key, std::string_view value) {
  // Used for dest and source: a bad rectangle leaves the field as it was and fails the pair.
  auto assignRect = [&](std::optional<UIRect>& field) {
    const auto rect = parseRect(value);
    if (rect) field = *rect;
    return rect.has_value();
  };
  if (key == "file") {
    image.file = std::string(value);
  } else if (key == "res") {
    image.res = std::string(value);
  } else if (key == "restype") {
    image.restype = std::string(value);
  } else if (key == "dest") {
    return assignRect(image.dest);
  } else if (key == "source") {
    return assignRect(image.source);
  } else if (key == "corner") {
    const auto rect = parseRect(value);
    if (!rect) return false;
    image.corner = *rect;
  } else if (key == "mask") {
    const auto color = parseColor(value);
    if (!color) return false;
    image.mask = *color;
  } else if (key == "fade") {
    const auto fade = parseInteger(value);
    if (!fade) return false;
    // fade='300' becomes 255 and '-5' becomes 0; only text that is not an integer fails.
    image.fade = std::clamp(*fade, 0, 255);
  } else if (key == "hole") {
    // hole, xtiled and ytiled never fail: any text other than "true" gives false.
    image.hole = parseBoolean(value);
  } else if (key == "xtiled") {
    image.xtiled = parseBoolean(value);
  } else if (key == "ytiled") {
    image.ytiled = parseBoolean(value);
  }
  return true;  // other keys belong to newer skins; they change nothing here
}

// True when the text starts like key='...' rather than a file name.
bool looksLikePairs(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isKeyCharacter(text[i])) ++i;
  // Needs a key, then '=' and a quote right after it: "file='a.png'" counts as pairs, while
  // "a.png" and "my file=x" are file names.
  return i > 0 && i + 1 < text.size() && text[i] == '=' && (text[i + 1] == '\'' || text[i + 1] == '"');
}

}  // namespace

std::optional<int> parseInteger(std::string_view text) {
  text = trimBlanks(text);
  // std::from_chars takes no '+', so one leading '+' is stripped here; "+-5" and "++5" are still
  // refused.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) return std::nullopt;
  }
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  // Overflow reports an error and trailing text leaves end short, so "99999999999" and "12px" are
  // both malformed.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool parseBoolean(std::string_view text) { return text == "true"; }

std::optional<UIColor> parseColor(std::string_view text) {
  text = trimBlanks(text);
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  // Refusing more than eight digits before conversion means a 32-bit value cannot overflow.
  if (text.empty() || text.size() > 8) return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<UISize> parseSize(std::string_view text) {
  const auto values = parseIntegerList<2>(text);
  if (!values) return std::nullopt;
  return UISize{(*values)[0], (*values)[1]};
}

std::optional<UIRect> parseRect(std::string_view text) {
  const auto values = parseIntegerList<4>(text);
  if (!values) return std::nullopt;
  return UIRect{(*values)[0], (*values)[1], (*values)[2], (*values)[3]};
}

std::optional<ImageDescriptor> parseImageDescriptor(std::string_view text) {
  ImageDescriptor image;
  image.text = std::string(text);
  const std::string_view body = trimBlanks(text);
  if (!looksLikePairs(body)) {
    // Any text that does not start like a pair, including an empty or blank one, becomes the file
    // name whole.
    image.file = std::string(body);
    return image;
  }
  std::size_t i = 0;
  while (i < body.size()) {
    if (isBlank(body[i])) {
      ++i;
      continue;
    }
    const std::size_t keyStart = i;
    while (i < body.size() && isKeyCharacter(body[i])) ++i;
    if (i == keyStart || i + 1 >= body.size() || body[i] != '=') return std::nullopt;
    const std::string_view key = body.substr(keyStart, i - keyStart);
    const char quote = body[i + 1];
    if (quote != '\'' && quote != '"') return std::nullopt;
    const std::size_t valueStart = i + 2;
    // The value runs to the next matching quote; it may contain the other quote mark but never its
    // own, since there are no escapes.
    const std::size_t valueEnd = body.find(quote, valueStart);
    if (valueEnd == std::string_view::npos) return std::nullopt;
    if (!applyImageKey(image, key, body.substr(valueStart, valueEnd - valueStart))) return std::nullopt;
    i = valueEnd + 1;
    // A pair must be followed by a blank or the end, so "file='a'dest='0,0,1,1'" is malformed.
    if (i < body.size() && !isBlank(body[i])) return std::nullopt;
  }
  return image;
}

std::optional<HorizontalAlign> parseHorizontalAlign(std::string_view text) {
  if (text == "left") return HorizontalAlign::Left;
  if (text == "center") return HorizontalAlign::Center;
  if (text == "right") return HorizontalAlign::Right;
  return std::nullopt;
}

std::optional<VerticalAlign> parseVerticalAlign(std::string_view text) {
  if (text == "top") return VerticalAlign::Top;
  if (text == "vcenter") return VerticalAlign::VCenter;
  if (text == "bottom") return VerticalAlign::Bottom;
  return std::nullopt;
}

std::string truncateCharacters(std::string_view text, std::size_t maxChars) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool startsCharacter = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    // Counts bytes that are not UTF-8 continuation bytes (10xxxxxx) and cuts at the start of
    // character maxChars+1. For "héllo" and 2 the cut falls before the first 'l', giving "hé";
    // maxChars 0 gives "".
    if (startsCharacter && count++ == maxChars) return std::string(text.substr(0, i));
  }
  return std::string(text);
}

std::string firstCharacter(std::string_view text) { return truncateCharacters(text, 1); }

AttributeList parseAttributeList(std::string_view text, bool* complete) {
  AttributeList pairs;
  bool ok = true;
  std::size_t i = 0;
  while (true) {
    while (i < text.size() && isBlank(text[i])) ++i;
    if (i >= text.size()) break;
    const std::size_t nameStart = i;
    while (i < text.size() && text[i] != '=' && !isBlank(text[i]) && text[i] != '"' && text[i] != '\'') ++i;
    // A name ends at '=', a blank or a quote, and '=' must be followed at once by a quote, so
    // blanks around '=' stop the parse.
    if (i == nameStart || i + 1 >= text.size() || text[i] != '=' ||
        (text[i + 1] != '"' && text[i + 1] != '\'')) {
      ok = false;
      break;
    }
    const char quote = text[i + 1];
    // Each value ends at the next matching quote. Duplicate names are all kept, in order.
    const std::size_t valueEnd = text.find(quote, i + 2);
    if (valueEnd == std::string_view::npos) {
      ok = false;
      break;
    }
    pairs.emplace_back(std::string(text.substr(nameStart, i - nameStart)),
                       std::string(text.substr(i + 2, valueEnd - i - 2)));
    i = valueEnd + 1;
  }
  // An empty or all-blank text is complete with no pairs.
  if (complete) *complete = ok;
  return pairs;
}

std::string normalizeEntryName(std::string_view name) {
  std::string normal;
  normal.reserve(name.size());
  for (const char c : name) {
    // Example: \Skin\Btn.PNG becomes skin/btn.png.
    if (c == '\\') {
      normal.push_back('/');
    } else if (c >= 'A' && c <= 'Z') {
      normal.push_back(static_cast<char>(c - 'A' + 'a'));
    } else {
      normal.push_back(c);
    }
  }
  // Removes every leading '/', including those converted from '\'; a name made only of separators
  // becomes empty.
  const auto firstKept = normal.find_first_not_of('/');
  normal.erase(0, firstKept == std::string::npos ? normal.size() : firstKept);
  return normal;
}

}  // namespace qm::ui
