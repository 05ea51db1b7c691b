/*
 * Fixes the header's saturating parser at 32 and 64 bits; startsWithNumber rejects a bare sign, so
 * "-" or "+x" is false.
 */
#include "IntegerText.h"

namespace qm {

int32_t parseInt32(const std::string& text) { return parseInteger<int32_t>(text); }
int64_t parseInt64(const std::string& text) { return parseInteger<int64_t>(text); }

bool startsWithNumber(const std::string& text) {
  size_t i = text.find_first_not_of(" \t\r\n");
  if (i == std::string::npos) return false;
  if (text[i] == '+' || text[i] == '-') ++i;
  return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
}

}  // namespace qm
