#include "EventCatalogue.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace qm::events {

std::string countryLabel(int languageId) {
  static const std::map<int, const char*> kCountries = {
      {1025, "Arab"},        {1028, "Taiwan"},       {1031, "Germany"},     {1033, "America"},
      {1034, "Spain"},       {1036, "France"},       {1040, "Italy"},       {1041, "Japan"},
      {1046, "Brazil"},      {1049, "Russia"},       {2052, "China"},       {2055, "Switzerland"},
      {2057, "Britain"},     {2058, "Mexico"},       {2060, "Belgium"},     {2064, "Swiss"},
      {2070, "Portugal"},    {3076, "HongKong"},     {3079, "Austria"},     {3081, "Australia"},
      {3082, "Spain"},       {3084, "Canada"},       {4103, "Luxembourg"},  {4105, "Canada"},
      {4106, "Guatemala"},   {4108, "Switzerland"},  {5127, "Liechtenstein"},
      {5129, "New Zealand"}, {5130, "Costa Rica"},   {5132, "Luxembourg"},  {6153, "Ireland"},
      {6154, "Panama"},      {7177, "S. Africa"},    {7178, "Dominican Republic"},
      {8201, "Jamaica"},     {8202, "Venezuela"},    {9225, "Caribbean"},   {9226, "Columbia"},
      {10249, "Belize"},     {10250, "Peru"},        {11273, "Trinidad"},   {11274, "Argentina"},
      {12298, "Ecuador"},    {13322, "Chile"},       {14346, "Uruguay"},    {15370, "Paraguay"},
      {16394, "bolivia"},    {17418, "Salvatore"},   {18442, "Honduras"},   {19466, "Nicaragua"},
      {20490, "Puerto Rico"}};
  auto it = kCountries.find(languageId);
  if (it != kCountries.end()) return it->second;
  return "Unknown--" + std::to_string(languageId);
}

std::string languageSettingLabel(int languageIndex) {
  static const char* const kLanguages[] = {"English", "Japanese",   "Chinese", "Spanish",
                                           "German",  "French",     "Russian", "Portuguese",
                                           "Arabic",  "Italiano",   "ChineseTrad"};
  if (languageIndex < 0 || languageIndex > 10) return {};
  return std::string("ChangeLanguageTo") + kLanguages[languageIndex];
}

static double cutToTwoDecimals(double value) { return std::trunc(value * 100.0) / 100.0; }

static std::string formatOneDecimal(double value, const char* suffix) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f%s", value, suffix);
  return text;
}

std::string durationLabel(uint32_t elapsedMilliseconds) {
  return formatOneDecimal(cutToTwoDecimals(elapsedMilliseconds / 1000.0 / 60.0), "");
}

std::string speedLabel(double megabytesPerSecond, bool cut) {
  return formatOneDecimal(cut ? cutToTwoDecimals(megabytesPerSecond) : megabytesPerSecond, " MB/s");
}

std::string failureLabel(int result) {
  if (result <= -1 && result >= -5) return std::to_string(result);
  return "Unknown";
}

std::string urlUsedLabel(int candidateIndex) {
  return std::string(1, static_cast<char>('1' + candidateIndex));
}

}  // namespace qm::events
