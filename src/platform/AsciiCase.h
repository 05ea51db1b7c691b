// Letter case as Windows treats it in names (registry keys, file names): only the ASCII
// letters A-Z fold; every other byte of a UTF-8 text compares as it is.
#pragma once

#include <string>

namespace qm::platform {

inline char asciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string asciiLowered(std::string text) {
  for (char& c : text) c = asciiLower(c);
  return text;
}

inline bool startsWithIgnoringAsciiCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (asciiLower(text[i]) != asciiLower(prefix[i])) return false;
  }
  return true;
}

inline bool equalsIgnoringAsciiCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && startsWithIgnoringAsciiCase(a, b);
}

}  // namespace qm::platform
