/*
 * Builds usage-event label texts: minutes, MB/s speeds, failure codes and candidate numbers.
 */
#include "EventCatalogue.h"

#include <cmath>
#include <cstdio>

namespace qm::events {

// Truncates toward zero: 1.239 gives 1.23.
double cutToTwoDecimals(double value) { return std::trunc(value * 100.0) / 100.0; }

static std::string formatOneDecimal(double value, const char* suffix) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f%s", value, suffix);
  return text;
}

std::string durationLabel(uint32_t elapsedMilliseconds) {
  // 90500 ms is 1.508 minutes, cut to 1.50, printed "1.5".
  return formatOneDecimal(cutToTwoDecimals(elapsedMilliseconds / 1000.0 / 60.0), "");
}

std::string speedLabel(double megabytesPerSecond, bool cut) {
  return formatOneDecimal(cut ? cutToTwoDecimals(megabytesPerSecond) : megabytesPerSecond, " MB/s");
}

std::string failureLabel(int result) {
  // Any other result, zero included, is labelled "Unknown".
  if (result <= -1 && result >= -5) return std::to_string(result);
  return "Unknown";
}

std::string urlUsedLabel(int candidateIndex) {
  // Index 0 gives "1", index 3 gives "4".
  return std::string(1, static_cast<char>('1' + candidateIndex));
}

}  // namespace qm::events
