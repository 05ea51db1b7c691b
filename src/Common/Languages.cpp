/*
 * Holds the wizard's fixed language table and the lookups that range-check its index. It turns a
 * POSIX locale into a Windows language identifier and, through the country table, into a country
 * label and a starting language index, and it picks which combo entry to select. detectUiLanguage
 * feeds windowsLanguageId into countryForLanguageId. An identifier the country table lacks,
 * including the 0 given for an unknown language, falls back to English.
 */
#include "Common/Languages.h"

#include <algorithm>

#include "toolkit/CComboUI.h"

namespace qm {

namespace {

// Ordered by language index and sized by kLanguageCount. Arabic and Italiano carry en_US as their
// locale name.
constexpr std::array<Language, kLanguageCount> kLanguages{{
    {" English", true, "language_english.xml", "license_english", 1195, "ChangeLanguageToEnglish",
     "product_url_english", "en", "1033", "en_US"},
    {" 日本語", true, "language_japanese.xml", "license_japanese", 1095, "ChangeLanguageToJapanese",
     "product_url_japanese", "ja", "1041", "ja_JP"},
    {" 简体中文", true, "language_chinese.xml", "license_chinese", 970, "ChangeLanguageToChinese",
     "product_url_chinesesimp", "zhcn", "1028", "zh_CN"},
    {" Español", true, "language_spanish.xml", "license_spanish", 1165, "ChangeLanguageToSpanish",
     "product_url_spanish", "es", "1034", "es_ES"},
    {" Deutsch", true, "language_german.xml", "license_german", 1210, "ChangeLanguageToGerman",
     "product_url_german", "de", "1031", "de_DE"},
    {" Français", true, "language_french.xml", "license_french", 1135, "ChangeLanguageToFrench",
     "product_url_french", "fr", "1036", "fr_FR"},
    {" Русский", true, "language_russian.xml", "license_russian", 1150, "ChangeLanguageToRussian",
     "product_url_russian", "ru", "1049", "ru_RU"},
    {" Português", true, "language_portuguese.xml", "license_portuguese", 1070,
     "ChangeLanguageToPortuguese", "product_url_portuguese", "pt", "1046", "pt_BR"},
    {" العربية", true, "language_arabic.xml", "license_arabic", 1070, "ChangeLanguageToArabic",
     "product_url_arabic", "ar", "1025", "en_US"},
    // Listed but never offered: its language file is not in the skin package.
    {" Italiano", false, "language_italiano.xml", "license_italiano", 1070, "ChangeLanguageToItaliano",
     "product_url_italiano", "it", "1040", "en_US"},
    {" 繁體中文", true, "language_chinesetrad.xml", "license_chinesetrad", 970,
     "ChangeLanguageToChineseTrad", "product_url_chinesetrad", "zhtw", "32772", "zh_TW"},
}};

// One row of the country table: the identifier looked up, the label reported and the wanted
// language index. countryForLanguageId takes the first row whose identifier matches.
struct CountryEntry {
  int32_t languageId;
  const char* name;
  int32_t languageIndex;
};

// The country table, grouped by the language it selects.
constexpr CountryEntry kCountries[] = {
    {1033, "America", 0},      {2057, "Britain", 0},       {3081, "Australia", 0},
    {4105, "Canada", 0},       {5129, "New Zealand", 0},   {6153, "Ireland", 0},
    {7177, "S. Africa", 0},    {8201, "Jamaica", 0},       {9225, "Caribbean", 0},
    {10249, "Belize", 0},      {11273, "Trinidad", 0},
    {1041, "Japan", 1},
    {2052, "China", 2},
    {1034, "Spain", 3},        {2058, "Mexico", 3},        {3082, "Spain", 3},
    {4106, "Guatemala", 3},    {5130, "Costa Rica", 3},    {6154, "Panama", 3},
    {7178, "Dominican Republic", 3},                       {8202, "Venezuela", 3},
    {9226, "Columbia", 3},     {10250, "Peru", 3},         {11274, "Argentina", 3},
    {12298, "Ecuador", 3},     {13322, "Chile", 3},        {14346, "Uruguay", 3},
    {15370, "Paraguay", 3},    {16394, "bolivia", 3},      {17418, "Salvatore", 3},
    {18442, "Honduras", 3},    {19466, "Nicaragua", 3},    {20490, "Puerto Rico", 3},
    {1031, "Germany", 4},      {2055, "Switzerland", 4},   {3079, "Austria", 4},
    {4103, "Luxembourg", 4},   {5127, "Liechtenstein", 4},
    {1036, "France", 5},       {2060, "Belgium", 5},       {3084, "Canada", 5},
    {4108, "Switzerland", 5},  {5132, "Luxembourg", 5},
    {1049, "Russia", 6},
    {1046, "Brazil", 7},       {2070, "Portugal", 7},
    {1025, "Arab", 8},
    {1040, "Italy", 9},        {2064, "Swiss", 9},
    {1028, "Taiwan", 10},      {3076, "HongKong", 10},
};

// A Windows language identifier is a primary language number plus a sublanguage number
// (shifted by ten bits); the sublanguage mostly names a territory. Territories are listed
// in sublanguage order from 1, "--" where a sublanguage has no territory of its own.
struct WindowsLanguage {
  std::string_view code;  // ISO 639-1, as locales name the language
  int32_t primary;
  std::string_view territories;
  int32_t mainSublanguage;  // the identifier a locale without a known territory gets
};

// Searched by exact language code. The position of a territory in its string fixes its
// sublanguage, so inserting one in the middle would shift the identifiers of all that follow it.
constexpr WindowsLanguage kWindowsLanguages[] = {
    {"ar", 0x01, "SA IQ EG LY DZ MA TN OM YE SY JO LB KW AE BH QA", 1},
    {"bg", 0x02, "BG", 1},
    {"ca", 0x03, "ES", 1},
    {"zh", 0x04, "TW CN HK SG MO", 2},
    {"cs", 0x05, "CZ", 1},
    {"da", 0x06, "DK", 1},
    {"de", 0x07, "DE CH AT LU LI", 1},
    {"el", 0x08, "GR", 1},
    {"en", 0x09, "US GB AU CA NZ IE ZA JM -- BZ TT", 1},
    // Sublanguage 1 is Spain's traditional sort; a Spanish desktop reports the modern one.
    {"es", 0x0a, "-- MX ES GT CR PA DO VE CO PE AR EC CL UY PY BO SV HN NI PR", 3},
    {"fi", 0x0b, "FI", 1},
    {"fr", 0x0c, "FR BE CA CH LU", 1},
    {"he", 0x0d, "IL", 1},
    {"hu", 0x0e, "HU", 1},
    {"is", 0x0f, "IS", 1},
    {"it", 0x10, "IT CH", 1},
    {"ja", 0x11, "JP", 1},
    {"ko", 0x12, "KR", 1},
    {"nl", 0x13, "NL BE", 1},
    {"nb", 0x14, "NO", 1},
    {"pl", 0x15, "PL", 1},
    {"pt", 0x16, "BR PT", 1},
    {"ro", 0x18, "RO", 1},
    {"ru", 0x19, "RU", 1},
    {"hr", 0x1a, "HR", 1},
    {"sk", 0x1b, "SK", 1},
    {"sv", 0x1d, "SE FI", 1},
    {"th", 0x1e, "TH", 1},
    {"tr", 0x1f, "TR", 1},
    {"id", 0x21, "ID", 1},
    {"uk", 0x22, "UA", 1},
    {"sl", 0x24, "SI", 1},
    {"et", 0x25, "EE", 1},
    {"lv", 0x26, "LV", 1},
    {"lt", 0x27, "LT", 1},
    {"vi", 0x2a, "VN", 1},
    {"hi", 0x39, "IN", 1},
};

// The answer for an empty locale and for C or POSIX: 0x09 with sublanguage 1, 9 | 1024.
constexpr int32_t kAmericanEnglish = 1033;

// Example: German 0x07 in Austria (sublanguage 3) gives 7 | 3072 = 3079, which the country table
// lists as Austria, index 4.
int32_t makeLanguageId(int32_t primary, int32_t sublanguage) { return primary | (sublanguage << 10); }

// The sublanguage a territory stands at; 0 when the language does not list it.
int32_t sublanguageOf(std::string_view territories, std::string_view territory) {
  // Territories take three characters each (two letters and a blank), so the n-th starts at offset
  // 3(n-1). In "DE CH AT LU LI", AT is found at offset 6 with sublanguage 3, and a "--" slot only
  // advances the count.
  int32_t sublanguage = 1;
  for (size_t at = 0; at < territories.size(); at += 3, ++sublanguage) {
    if (territories.substr(at, 2) == territory) return sublanguage;
  }
  return 0;
}

}  // namespace

const std::array<Language, kLanguageCount>& languageTable() { return kLanguages; }

// Both ends are checked, so a negative or too-large index gives null instead of reading outside
// the array.
const Language* findLanguage(int32_t languageIndex) {
  if (languageIndex < 0 || languageIndex >= kLanguageCount) return nullptr;
  return &kLanguages[languageIndex];
}

const Language& languageOrEnglish(int32_t languageIndex) {
  const Language* language = findLanguage(languageIndex);
  return language ? *language : kLanguages[kEnglish];
}

std::string languageFilePath(int32_t languageIndex) {
  const Language* language = findLanguage(languageIndex);
  return language ? std::string(kLanguageFolder) + language->file : std::string();
}

int licenceHeight(int32_t languageIndex) {
  const Language* language = findLanguage(languageIndex);
  return language ? language->licenceHeight : kLayoutLicenceHeight;
}

Country countryForLanguageId(int32_t languageId) {
  for (const CountryEntry& entry : kCountries) {
    if (entry.languageId == languageId) return {entry.name, entry.languageIndex};
  }
  // The 0 that windowsLanguageId gives for an unknown language lands here as "Unknown--0".
  return {"Unknown--" + std::to_string(languageId), kEnglish};
}

int32_t windowsLanguageId(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  locale = locale.substr(0, locale.find_first_of(".@"));
  if (locale.empty() || locale == "C" || locale == "POSIX") return kAmericanEnglish;
  // Either '_' or '-' separates the territory. A bare "de" has no separator and so no territory.
  const size_t separator = locale.find_first_of("_-");
  const std::string_view language = locale.substr(0, separator);
  const std::string_view territory =
      separator == std::string_view::npos ? std::string_view() : locale.substr(separator + 1);
  for (const WindowsLanguage& known : kWindowsLanguages) {
    if (known.code != language) continue;
    // An empty or unlisted territory yields 0 here and so the main sublanguage: "es" alone gives
    // 0x0a | 3 << 10 = 3082 (Spain), "zh" alone gives 2052 (China), and "zh_HK" gives 4 | 3 << 10
    // = 3076 (HongKong, index 10).
    const int32_t sublanguage = territory.empty() ? 0 : sublanguageOf(known.territories, territory);
    return makeLanguageId(known.primary, sublanguage ? sublanguage : known.mainSublanguage);
  }
  // The code comparison is exact, so "DE_AT" does not match "de" and ends here with 0.
  return 0;
}

UiLanguageDetection detectUiLanguage(std::string_view locale) {
  const int32_t languageId = windowsLanguageId(locale);
  return {languageId, countryForLanguageId(languageId)};
}

int32_t chooseLanguageEntry(int32_t wanted, const std::vector<bool>& entryVisible) {
  const auto visible = [&](int32_t index) {
    // Out-of-range indexes, negative ones included, count as hidden, so an empty vector yields 0.
    return index >= 0 && index < static_cast<int32_t>(entryVisible.size()) && entryVisible[index];
  };
  if (visible(wanted)) return wanted;
  if (visible(0)) return 0;
  // Reached only when entry 0 is hidden too. For example, wanted 9 with entries 0 and 9 hidden and
  // entry 1 visible gives 1.
  const auto first = std::find(entryVisible.begin(), entryVisible.end(), true);
  return first == entryVisible.end() ? 0 : static_cast<int32_t>(first - entryVisible.begin());
}

int32_t selectLanguageItem(ui::CComboUI& combo, int32_t wanted) {
  std::vector<bool> visible;
  // Visibility is read from the combo's items at call time rather than from the table's offered
  // flags.
  for (int i = 0; i < combo.GetCount(); ++i) visible.push_back(combo.GetItemAt(i)->IsVisible());
  const int32_t choice = chooseLanguageEntry(wanted, visible);
  combo.SelectItem(choice, /*takeFocus=*/false);
  return choice;
}

}  // namespace qm
