#include "Common/ProgressText.h"

#include <cstdio>
#include <cstring>

namespace qm {

namespace {

// Width and precision beyond this would only make the text absurdly long.
constexpr int kMaxFieldDigits = 2;

struct Conversion {
  std::string format;  // the rebuilt conversion, e.g. "%0.0f"
  size_t length = 0;   // characters of the template it covers
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads "%[flags][width][.precision](f|F|e|E|g|G)" at pos. Empty format when the text
// there is not such a conversion.
Conversion readFloatConversion(const std::string& text, size_t pos) {
  size_t i = pos + 1;
  std::string flags;
  while (i < text.size() && std::strchr("-+ #0", text[i]) != nullptr && flags.size() < 5) {
    flags += text[i++];
  }
  std::string width;
  while (i < text.size() && isDigit(text[i])) width += text[i++];
  std::string precision;
  bool hasPrecision = false;
  if (i < text.size() && text[i] == '.') {
    hasPrecision = true;
    ++i;
    while (i < text.size() && isDigit(text[i])) precision += text[i++];
  }
  if (i < text.size() && text[i] == 'l') ++i;  // "%lf" means the same as "%f"
  if (i >= text.size() || std::strchr("fFeEgG", text[i]) == nullptr) return {};
  if (width.size() > kMaxFieldDigits || precision.size() > kMaxFieldDigits) return {};

  Conversion conversion;
  conversion.format = "%" + flags + width;
  if (hasPrecision) conversion.format += "." + (precision.empty() ? std::string("0") : precision);
  conversion.format += text[i];
  conversion.length = i + 1 - pos;
  return conversion;
}

std::string formatNumber(const std::string& format, double value) {
  char buffer[256];
  // format was rebuilt above from checked pieces: one double conversion, bounded fields.
  int written = std::snprintf(buffer, sizeof buffer, format.c_str(), value);
  if (written < 0) return {};
  return std::string(buffer, static_cast<size_t>(written) < sizeof buffer
                                 ? static_cast<size_t>(written)
                                 : sizeof buffer - 1);
}

}  // namespace

std::string formatProgressText(const std::string& progressTemplate, double percent) {
  std::string out;
  bool valueUsed = false;
  size_t i = 0;
  while (i < progressTemplate.size()) {
    char c = progressTemplate[i];
    if (c != '%') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < progressTemplate.size() && progressTemplate[i + 1] == '%') {
      out += '%';
      i += 2;
      continue;
    }
    if (!valueUsed) {
      Conversion conversion = readFloatConversion(progressTemplate, i);
      if (!conversion.format.empty()) {
        out += formatNumber(conversion.format, percent);
        valueUsed = true;
        i += conversion.length;
        continue;
      }
    }
    out += c;  // not something we format: keep the text as it stands
    ++i;
  }
  return out;
}

}  // namespace qm
