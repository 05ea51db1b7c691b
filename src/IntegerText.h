// Integers written in the layout's labels and the service's answer, read the way the C
// runtime's text-to-integer reads them.
#pragma once

#include <cctype>
#include <cstdint>
#include <limits>
#include <string>

namespace qm {

// Leading blanks and a sign, digits up to the first other character, 0 without digits;
// values beyond the type's range saturate.
template <typename Int>
Int parseInteger(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulate as a negative number so the type's minimum is reachable.
  Int value = 0;
  const Int lowest = std::numeric_limits<Int>::min();
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    Int digit = text[i] - '0';
    if (value < (lowest + digit) / 10) {
      value = lowest;
      break;
    }
    value = value * 10 - digit;
  }
  if (negative) return value;
  return value == lowest ? std::numeric_limits<Int>::max() : -value;
}

int32_t parseInt32(const std::string& text);
int64_t parseInt64(const std::string& text);

// Whether the text, after blanks and a sign, starts with a digit.
bool startsWithNumber(const std::string& text);

}  // namespace qm
